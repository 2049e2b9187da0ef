// The key decoder. Terminals send a key as a byte, as a UTF-8 character or as an escape
// sequence; the decoder knows the xterm modifier protocol generically (CSI n ; m ~,
// CSI 1 ; m X, SS3 X), the VT220, rxvt and Linux console variants, ESC before a key as Alt, and
// the eight-bit form of the Alt keys the reader acts on (the key's character plus 128).
// Whatever it does not know is consumed through its final byte and dropped, so that no part of
// a sequence is ever taken for typed text.

#include "platform/key_decoder.h"

#include <array>
#include <cstddef>

#include "common/code_pages.h"
#include "platform/pc_key_codes.h"
#include "platform/pc_key_table.h"

namespace tessel {

namespace {

using namespace pc_key;

constexpr uint8_t escape = 27;

constexpr int modifiers_of_parameter(int parameter) {
    if (parameter <= 1) {
        return 0;
    }
    int bits = parameter - 1;
    int modifiers = bits & (shift | alt | ctrl);
    if ((bits & 8) != 0) {
        modifiers |= alt;
    }
    return modifiers;
}

// The keys of CSI n ~ by their number n, with the Shift that rxvt and the Linux console
// fold into the number of the shifted function keys. 23 and 24 are F11 and F12 as xterm sends
// them (rxvt's Shift-F1 and Shift-F2 are read as these).
struct TildeKey {
    uint8_t number;
    uint8_t key;
    uint8_t modifiers;
};

constexpr std::array<TildeKey, 28> tilde_keys = {{
    {1, home, 0},      {2, insert, 0},  {3, del, 0},      {4, end, 0},     {5, page_up, 0},
    {6, page_down, 0}, {7, home, 0},    {8, end, 0},      {11, f1, 0},     {12, f2, 0},
    {13, f3, 0},       {14, f4, 0},     {15, f5, 0},      {17, f6, 0},     {18, f7, 0},
    {19, f8, 0},       {20, f9, 0},     {21, f10, 0},     {23, f11, 0},    {24, f12, 0},
    {25, f3, shift},   {26, f4, shift}, {28, f5, shift},  {29, f6, shift}, {31, f7, shift},
    {32, f8, shift},   {33, f9, shift}, {34, f10, shift},
}};

// The key of a final byte of CSI (ESC [ ... X) or SS3 (ESC O ... X), or named_count.
constexpr int letter_key(uint8_t final_byte) {
    switch (final_byte) {
    case 'A':
        return up;
    case 'B':
        return down;
    case 'C':
        return right;
    case 'D':
        return left;
    case 'H':
        return home;
    case 'F':
        return end;
    case 'E':
    case 'G':
        return keypad_5;
    case 'P':
        return f1;
    case 'Q':
        return f2;
    case 'R':
        return f3;
    case 'S':
        return f4;
    case 'Z':
        return back_tab;
    default:
        return named_count;
    }
}

// rxvt's arrows with a small letter: Shift after CSI, Ctrl after SS3.
constexpr int small_letter_arrow(uint8_t final_byte) {
    switch (final_byte) {
    case 'a':
        return up;
    case 'b':
        return down;
    case 'c':
        return right;
    case 'd':
        return left;
    default:
        return named_count;
    }
}

// The Alt key whose eight-bit form is `character` (a Latin-1 character, or a byte in a locale
// that is not UTF-8), or 0. A terminal that sends Alt as the key's character plus 128 (xterm
// as it comes) sends Alt-1 as U+00B1 (the byte B1h) and Alt-D as U+00E4 (E4h). Only the Alt
// keys the reader acts on are taken: Alt-0..Alt-9 (U+00B0..U+00B9) and Alt-D, Alt-Shift-D
// (U+00E4, U+00C4). These characters are not text anywhere in the reader, so none is lost;
// every other character stays itself, so that typed letters such as U+00E9 (e acute) remain
// text.
uint8_t alt_code_of_eight_bit(int character) {
    if (character >= 0xb0 && character <= 0xb9) {
        return alt_code_of(static_cast<uint8_t>(character - 0x80));
    }
    if (character == 0xe4 || character == 0xc4) {
        return alt_code_of('d');
    }
    return 0;
}

// The keypad in application mode (SS3 with a small letter, M for Enter, X for '='): the
// character of the key. 0 for any other final byte.
constexpr uint8_t keypad_character(uint8_t final_byte) {
    if (final_byte >= 'p' && final_byte <= 'y') {
        return static_cast<uint8_t>('0' + (final_byte - 'p'));
    }
    switch (final_byte) {
    case 'j':
        return '*';
    case 'k':
        return '+';
    case 'l':
        return ',';
    case 'm':
        return '-';
    case 'n':
        return '.';
    case 'o':
        return '/';
    case 'M':
        return 13;
    case 'X':
        return '=';
    default:
        return 0;
    }
}

constexpr bool is_parameter(uint8_t byte) {
    return byte >= 0x30 && byte <= 0x3f;
}
constexpr bool is_intermediate(uint8_t byte) {
    return byte >= 0x20 && byte <= 0x2f;
}
constexpr bool is_final(uint8_t byte) {
    return byte >= 0x40 && byte <= 0x7e;
}

// The leading byte of a multi-byte UTF-8 character: how many bytes follow it, or 0.
constexpr int utf8_bytes_to_come(uint8_t byte) {
    if (byte >= 0xc2 && byte <= 0xdf) {
        return 1;
    }
    if (byte >= 0xe0 && byte <= 0xef) {
        return 2;
    }
    if (byte >= 0xf0 && byte <= 0xf4) {
        return 3;
    }
    return 0;
}

// The numeric parameters of a sequence: up to four, 0 where left out, sub-parameters after
// ':' skipped. Fails on a private marker (< = > ?) or an intermediate byte.
struct Parameters {
    static constexpr int capacity = 4;
    int values[capacity] = {};
    int count = 0;
    bool valid = true;

    int value(int index, int absent) const {
        return index < count && values[index] != 0 ? values[index] : absent;
    }
};

Parameters parse_parameters(const uint8_t* bytes, int length) {
    Parameters parameters;
    if (length == 0) {
        return parameters;
    }
    parameters.count = 1;
    bool in_sub_parameter = false;
    for (int i = 0; i < length; ++i) {
        uint8_t byte = bytes[i];
        if (byte >= '0' && byte <= '9') {
            int& value = parameters.values[parameters.count - 1];
            if (!in_sub_parameter && value < 100000) {
                value = value * 10 + (byte - '0');
            }
        } else if (byte == ';') {
            if (parameters.count == Parameters::capacity) {
                parameters.valid = false;
                return parameters;
            }
            ++parameters.count;
            in_sub_parameter = false;
        } else if (byte == ':') {
            in_sub_parameter = true;
        } else {
            parameters.valid = false;
            return parameters;
        }
    }
    return parameters;
}

} // namespace

KeyDecoder::KeyDecoder(uint8_t erase_character, bool utf8, const CodePage& page)
    : erase_character_(erase_character), utf8_(utf8), page_(&page) {}

void KeyDecoder::feed(const uint8_t* bytes, int count) {
    for (int i = 0; i < count; ++i) {
        // A byte that ends the sequence before it without belonging to it is read again
        // from the new state; the ground state always takes it.
        while (!step(bytes[i])) {
        }
    }
}

bool KeyDecoder::pending() const {
    return state_ != State::ground;
}

void KeyDecoder::expire() {
    State state = state_;
    state_ = State::ground;
    switch (state) {
    case State::escape:
        if (alt_) {
            give_extended(alt_escape_code); // ESC ESC: Alt-Esc
        } else {
            give_character(escape);
        }
        break;
    case State::csi:
        if (sequence_length_ == 0) {
            give_extended(alt_left_bracket_code); // ESC [: Alt-[
        }
        break;
    case State::ss3:
        if (sequence_length_ == 0) {
            give_extended(alt_o_code); // ESC O: Alt-O
        }
        break;
    case State::string_start:
        give_alt_byte(introducer_);
        break;
    case State::utf8:
        for (int i = 0; i < sequence_length_; ++i) {
            give_eight_bit(sequence_[i]);
        }
        break;
    default:
        // An unfinished longer sequence is dropped.
        break;
    }
}

bool KeyDecoder::has_output() const {
    return queue_length_ > 0;
}

uint8_t KeyDecoder::take() {
    if (queue_length_ == 0) {
        return 0;
    }
    uint8_t byte = queue_[queue_start_];
    queue_start_ = (queue_start_ + 1) % queue_capacity;
    --queue_length_;
    return byte;
}

bool KeyDecoder::step(uint8_t byte) {
    switch (state_) {
    case State::ground:
        return step_ground(byte);
    case State::escape:
        return step_escape(byte);
    case State::csi:
        return step_csi(byte);
    case State::ss3:
        return step_ss3(byte);
    case State::linux_function:
        state_ = State::ground;
        if (!is_final(byte)) {
            return false;
        }
        if (byte >= 'A' && byte <= 'E') {
            give_named_key(f1 + (byte - 'A'), alt_ ? alt : 0);
        }
        return true;
    case State::string_start:
        if (byte >= 0x20 && byte <= 0x3f) {
            state_ = State::string;
            return true;
        }
        // Not a report: Alt-] or Alt-P, and the byte is a key of its own.
        state_ = State::ground;
        give_alt_byte(introducer_);
        return false;
    case State::string:
        if (byte == 7) {
            state_ = State::ground;
        } else if (byte == escape) {
            state_ = State::string_escape;
        }
        return true;
    case State::string_escape:
        if (byte == '\\') {
            state_ = State::ground;
            return true;
        }
        // ESC ends the report and begins a sequence of its own.
        state_ = State::escape;
        alt_ = false;
        return false;
    case State::mouse:
        if (--bytes_to_come_ == 0) {
            state_ = State::ground;
        }
        return true;
    case State::discard:
        if (is_parameter(byte) || is_intermediate(byte)) {
            return true;
        }
        state_ = State::ground;
        return is_final(byte);
    case State::utf8:
        return step_utf8(byte);
    }
    return true;
}

bool KeyDecoder::step_ground(uint8_t byte) {
    if (byte == escape) {
        state_ = State::escape;
        alt_ = false;
        return true;
    }
    if (byte >= 0x80) {
        bytes_to_come_ = utf8_ ? utf8_bytes_to_come(byte) : 0;
        if (bytes_to_come_ == 0) {
            give_eight_bit(byte); // not UTF-8: the byte itself is the character
            return true;
        }
        state_ = State::utf8;
        sequence_length_ = 0;
        hold(byte);
        return true;
    }
    give_plain_byte(byte);
    return true;
}

bool KeyDecoder::step_escape(uint8_t byte) {
    if (byte == '[' || byte == 'O') {
        state_ = byte == '[' ? State::csi : State::ss3;
        sequence_length_ = 0;
        return true;
    }
    if (byte == escape) {
        if (alt_) {
            give_extended(alt_escape_code); // ESC ESC was Alt-Esc; this ESC begins anew
        }
        alt_ = !alt_;
        return true;
    }
    state_ = State::ground;
    if (alt_) {
        // ESC ESC and then no sequence: Alt-Esc, and the byte is a key of its own.
        alt_ = false;
        give_extended(alt_escape_code);
        return false;
    }
    if (byte >= 0x80) {
        // Text is never Alt: the ESC was Esc.
        give_character(escape);
        return false;
    }
    if (byte == ']' || byte == 'P') {
        state_ = State::string_start;
        introducer_ = byte;
        return true;
    }
    give_alt_byte(byte);
    return true;
}

bool KeyDecoder::step_csi(uint8_t byte) {
    if (sequence_length_ == 0 && byte == '[') {
        state_ = State::linux_function;
        return true;
    }
    if (byte == '$' && sequence_length_ > 0) {
        // rxvt ends a Shift key with '$' (ESC [ 2 $); elsewhere '$' is an intermediate byte.
        Parameters parameters = parse_parameters(sequence_, sequence_length_);
        if (parameters.valid && parameters.count == 1) {
            state_ = State::ground;
            finish_csi(byte);
            return true;
        }
    }
    if (is_parameter(byte) || is_intermediate(byte)) {
        hold(byte);
        return true;
    }
    state_ = State::ground;
    if (is_final(byte)) {
        if (byte == 'M' && sequence_length_ == 0) {
            state_ = State::mouse; // ESC [ M and three bytes of any value
            bytes_to_come_ = 3;
        } else {
            finish_csi(byte);
        }
        return true;
    }
    // A byte that cannot be part of the sequence: ESC [ alone was Alt-[, a longer start is
    // dropped; the byte is a key of its own.
    if (sequence_length_ == 0) {
        give_extended(alt_left_bracket_code);
    }
    return false;
}

bool KeyDecoder::step_ss3(uint8_t byte) {
    if (is_parameter(byte)) {
        hold(byte);
        return true;
    }
    state_ = State::ground;
    if (is_final(byte)) {
        finish_ss3(byte);
        return true;
    }
    if (sequence_length_ == 0) {
        give_extended(alt_o_code); // ESC O alone was Alt-O
    }
    return false;
}

bool KeyDecoder::step_utf8(uint8_t byte) {
    uint8_t lead = sequence_[0];
    uint8_t low = 0x80;
    uint8_t high = 0xbf;
    if (sequence_length_ == 1) {
        // The second byte excludes overlong forms, surrogates and code points past U+10FFFF.
        if (lead == 0xe0) {
            low = 0xa0;
        } else if (lead == 0xed) {
            high = 0x9f;
        } else if (lead == 0xf0) {
            low = 0x90;
        } else if (lead == 0xf4) {
            high = 0x8f;
        }
    }
    if (byte >= low && byte <= high) {
        hold(byte);
        if (--bytes_to_come_ == 0) {
            state_ = State::ground;
            finish_utf8();
        }
        return true;
    }
    // Not UTF-8 after all: the leading byte is a character of its own, and so is each byte
    // after it.
    state_ = State::ground;
    uint8_t held[4] = {};
    int held_count = sequence_length_;
    for (int i = 0; i < held_count; ++i) {
        held[i] = sequence_[i];
    }
    give_eight_bit(held[0]);
    for (int i = 1; i < held_count; ++i) {
        step_ground(held[i]);
    }
    return false;
}

void KeyDecoder::finish_utf8() {
    int code_point = sequence_[0] & (sequence_length_ == 2   ? 0x1f
                                     : sequence_length_ == 3 ? 0x0f
                                                             : 0x07);
    for (int i = 1; i < sequence_length_; ++i) {
        code_point = (code_point << 6) | (sequence_[i] & 0x3f);
    }
    uint8_t alt_code = alt_code_of_eight_bit(code_point);
    if (alt_code != 0) {
        give_extended(alt_code);
    } else {
        give_text_key(code_point, 0);
    }
}

void KeyDecoder::finish_csi(uint8_t final_byte) {
    bool private_marker = sequence_length_ > 0 && sequence_[0] >= '<' && sequence_[0] <= '?';
    Parameters parameters = parse_parameters(sequence_, sequence_length_);
    if (private_marker || !parameters.valid) {
        return; // reports (device attributes, mouse) and anything else unknown
    }
    int escape_alt = alt_ ? alt : 0;
    int number = parameters.value(0, 1);
    int modifiers = escape_alt | modifiers_of_parameter(parameters.value(1, 1));

    switch (final_byte) {
    case '~':
    case '$':
    case '^':
    case '@': {
        if (parameters.count == 0) {
            return;
        }
        if (final_byte == '$') {
            modifiers |= shift;
        } else if (final_byte == '^') {
            modifiers |= ctrl;
        } else if (final_byte == '@') {
            modifiers |= ctrl | shift;
        }
        if (number == 27 && parameters.count >= 3 && final_byte == '~') {
            // xterm's modifyOtherKeys: ESC [ 27 ; m ; character ~
            give_text_key(parameters.value(2, 0), modifiers);
            return;
        }
        for (const TildeKey& key : tilde_keys) {
            if (key.number == number) {
                give_named_key(key.key, modifiers | key.modifiers);
                return;
            }
        }
        return; // bracketed paste marks and other numbers: no key
    }
    case 'u':
        // ESC [ character ; m u, as kitty and tmux's extended keys send a modified key.
        give_text_key(parameters.value(0, 0), modifiers);
        return;
    default:
        break;
    }

    int key = letter_key(final_byte);
    int rxvt_arrow = small_letter_arrow(final_byte);
    if (rxvt_arrow != named_count && sequence_length_ == 0) {
        give_named_key(rxvt_arrow, escape_alt | shift);
        return;
    }
    if (key == named_count) {
        return; // focus reports, and anything else unknown
    }
    if (parameters.count >= 2 && number != 1) {
        return; // a cursor position report (ESC [ row ; column R), not a key
    }
    if (parameters.count == 1) {
        // The older form with the modifier alone: ESC [ 5 A is Ctrl-Up.
        modifiers = escape_alt | modifiers_of_parameter(number);
    }
    give_named_key(key, modifiers);
}

void KeyDecoder::finish_ss3(uint8_t final_byte) {
    Parameters parameters = parse_parameters(sequence_, sequence_length_);
    if (!parameters.valid) {
        return;
    }
    int escape_alt = alt_ ? alt : 0;
    // ESC O 1 ; m P, and the older ESC O m P.
    int modifier = parameters.count >= 2 ? parameters.value(1, 1) : parameters.value(0, 1);
    int modifiers = escape_alt | modifiers_of_parameter(modifier);

    int key = letter_key(final_byte);
    if (key != named_count && key != back_tab) {
        give_named_key(key, modifiers);
        return;
    }
    int rxvt_arrow = small_letter_arrow(final_byte);
    if (rxvt_arrow != named_count) {
        give_named_key(rxvt_arrow, modifiers | ctrl);
        return;
    }
    uint8_t character = keypad_character(final_byte);
    if (character != 0 && modifiers == 0) {
        give_character(character);
    }
}

void KeyDecoder::give_plain_byte(uint8_t byte) {
    if (byte == 13 || byte == 10) {
        give_character(13);
    } else if (byte == erase_character_) {
        give_character(8);
    } else if (byte == 8 || byte == 127) {
        give_character(127); // the other of the two is Ctrl-Backspace
    } else if (byte != 0) {
        give_character(byte); // Ctrl-Space (0) has no code of its own
    }
}

void KeyDecoder::give_eight_bit(uint8_t byte) {
    uint8_t alt_code = alt_code_of_eight_bit(byte);
    if (alt_code != 0) {
        give_extended(alt_code);
    } else {
        give_character(byte);
    }
}

void KeyDecoder::give_alt_byte(uint8_t byte) {
    if (byte == erase_character_) {
        give_extended(alt_backspace_code); // Alt-Backspace
    } else if (byte == 13 || byte == 10) {
        give_extended(alt_enter_code); // Alt-Enter
    } else if (byte >= 32 && byte < 127) {
        uint8_t code = alt_code_of(byte);
        if (code != 0) {
            give_extended(code);
        }
    }
    // Alt with a control key (Tab, Ctrl-letters) has no code.
}

void KeyDecoder::give_text_key(int code_point, int modifiers) {
    give(text_key_code(code_point, modifiers, *page_));
}

void KeyDecoder::give_named_key(int key, int modifiers) {
    give(named_key_code(key, modifiers));
}

void KeyDecoder::give(const PcKeyCode& code) {
    if (code.length == 1) {
        give_character(code.bytes[0]);
    } else if (code.length == 2) {
        give_extended(code.bytes[1]);
    }
}

void KeyDecoder::give_character(uint8_t character) {
    if (queue_length_ < queue_capacity) {
        queue_[(queue_start_ + queue_length_) % queue_capacity] = character;
        ++queue_length_;
    }
}

void KeyDecoder::give_extended(uint8_t scan_code) {
    // Both bytes or neither: a full queue never splits a key.
    if (queue_length_ + 2 <= queue_capacity) {
        give_character(0);
        give_character(scan_code);
    }
}

void KeyDecoder::hold(uint8_t byte) {
    if (sequence_length_ == sequence_capacity) {
        state_ = State::discard; // too long for any key: dropped through its final byte
        return;
    }
    sequence_[sequence_length_++] = byte;
}

} // namespace tessel
