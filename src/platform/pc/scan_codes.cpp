#include "platform/pc/scan_codes.h"

namespace tessel::pc {

namespace {

// What a key gives: a character (0..255), 0 and an extended code, or nothing.
constexpr uint16_t none = 0xFFFF;
constexpr uint16_t extended_flag = 0x100;
constexpr uint16_t ext(int code) {
    return static_cast<uint16_t>(extended_flag | code);
}

struct KeyCodes {
    uint16_t plain;
    uint16_t shift;
    uint16_t ctrl;
    uint16_t alt;
};

// Every key of set 1 by its make code (00h..58h). Letters list their small letter; Caps
// Lock turns them over. Keypad keys list what they give with Num Lock off.
constexpr KeyCodes key_table[] = {
    {none, none, none, none},                 // 00h
    {27, 27, 27, ext(1)},                     // 01h Esc
    {'1', '!', none, ext(120)},               // 02h
    {'2', '@', none, ext(121)},               // 03h
    {'3', '#', none, ext(122)},               // 04h
    {'4', '$', none, ext(123)},               // 05h
    {'5', '%', none, ext(124)},               // 06h
    {'6', '^', 30, ext(125)},                 // 07h
    {'7', '&', none, ext(126)},               // 08h
    {'8', '*', none, ext(127)},               // 09h
    {'9', '(', none, ext(128)},               // 0Ah
    {'0', ')', none, ext(129)},               // 0Bh
    {'-', '_', 31, ext(130)},                 // 0Ch
    {'=', '+', none, ext(131)},               // 0Dh
    {8, 8, 127, ext(14)},                     // 0Eh Backspace
    {9, ext(15), ext(148), none},             // 0Fh Tab
    {'q', 'Q', 17, ext(16)},                  // 10h
    {'w', 'W', 23, ext(17)},                  // 11h
    {'e', 'E', 5, ext(18)},                   // 12h
    {'r', 'R', 18, ext(19)},                  // 13h
    {'t', 'T', 20, ext(20)},                  // 14h
    {'y', 'Y', 25, ext(21)},                  // 15h
    {'u', 'U', 21, ext(22)},                  // 16h
    {'i', 'I', 9, ext(23)},                   // 17h
    {'o', 'O', 15, ext(24)},                  // 18h
    {'p', 'P', 16, ext(25)},                  // 19h
    {'[', '{', 27, ext(26)},                  // 1Ah
    {']', '}', 29, ext(27)},                  // 1Bh
    {13, 13, 10, ext(28)},                    // 1Ch Enter
    {none, none, none, none},                 // 1Dh Ctrl
    {'a', 'A', 1, ext(30)},                   // 1Eh
    {'s', 'S', 19, ext(31)},                  // 1Fh
    {'d', 'D', 4, ext(32)},                   // 20h
    {'f', 'F', 6, ext(33)},                   // 21h
    {'g', 'G', 7, ext(34)},                   // 22h
    {'h', 'H', 8, ext(35)},                   // 23h
    {'j', 'J', 10, ext(36)},                  // 24h
    {'k', 'K', 11, ext(37)},                  // 25h
    {'l', 'L', 12, ext(38)},                  // 26h
    {';', ':', none, ext(39)},                // 27h
    {'\'', '"', none, ext(40)},               // 28h
    {'`', '~', none, ext(41)},                // 29h
    {none, none, none, none},                 // 2Ah left Shift
    {'\\', '|', 28, ext(43)},                 // 2Bh
    {'z', 'Z', 26, ext(44)},                  // 2Ch
    {'x', 'X', 24, ext(45)},                  // 2Dh
    {'c', 'C', 3, ext(46)},                   // 2Eh
    {'v', 'V', 22, ext(47)},                  // 2Fh
    {'b', 'B', 2, ext(48)},                   // 30h
    {'n', 'N', 14, ext(49)},                  // 31h
    {'m', 'M', 13, ext(50)},                  // 32h
    {',', '<', none, ext(51)},                // 33h
    {'.', '>', none, ext(52)},                // 34h
    {'/', '?', none, ext(53)},                // 35h
    {none, none, none, none},                 // 36h right Shift
    {'*', '*', none, none},                   // 37h keypad *
    {none, none, none, none},                 // 38h Alt
    {' ', ' ', ' ', ' '},                     // 39h Space
    {none, none, none, none},                 // 3Ah Caps Lock
    {ext(59), ext(84), ext(94), ext(104)},    // 3Bh F1
    {ext(60), ext(85), ext(95), ext(105)},    // 3Ch F2
    {ext(61), ext(86), ext(96), ext(106)},    // 3Dh F3
    {ext(62), ext(87), ext(97), ext(107)},    // 3Eh F4
    {ext(63), ext(88), ext(98), ext(108)},    // 3Fh F5
    {ext(64), ext(89), ext(99), ext(109)},    // 40h F6
    {ext(65), ext(90), ext(100), ext(110)},   // 41h F7
    {ext(66), ext(91), ext(101), ext(111)},   // 42h F8
    {ext(67), ext(92), ext(102), ext(112)},   // 43h F9
    {ext(68), ext(93), ext(103), ext(113)},   // 44h F10
    {none, none, none, none},                 // 45h Num Lock
    {none, none, none, none},                 // 46h Scroll Lock
    {ext(71), ext(71), ext(119), ext(151)},   // 47h Home (keypad 7)
    {ext(72), ext(72), ext(141), ext(152)},   // 48h Up (keypad 8)
    {ext(73), ext(73), ext(132), ext(153)},   // 49h PgUp (keypad 9)
    {'-', '-', none, none},                   // 4Ah keypad -
    {ext(75), ext(75), ext(115), ext(155)},   // 4Bh Left (keypad 4)
    {ext(76), ext(76), none, none},           // 4Ch keypad 5
    {ext(77), ext(77), ext(116), ext(157)},   // 4Dh Right (keypad 6)
    {'+', '+', none, none},                   // 4Eh keypad +
    {ext(79), ext(79), ext(117), ext(159)},   // 4Fh End (keypad 1)
    {ext(80), ext(80), ext(145), ext(160)},   // 50h Down (keypad 2)
    {ext(81), ext(81), ext(118), ext(161)},   // 51h PgDn (keypad 3)
    {ext(82), ext(82), ext(146), ext(162)},   // 52h Ins (keypad 0)
    {ext(83), ext(83), ext(147), ext(163)},   // 53h Del (keypad .)
    {none, none, none, none},                 // 54h
    {none, none, none, none},                 // 55h
    {none, none, none, none},                 // 56h
    {ext(133), ext(135), ext(137), ext(139)}, // 57h F11
    {ext(134), ext(136), ext(138), ext(140)}, // 58h F12
};
constexpr int key_table_size = sizeof key_table / sizeof key_table[0];

// The make codes of the keys that change the state of the others.
constexpr uint8_t ctrl_code = 0x1D;
constexpr uint8_t left_shift_code = 0x2A;
constexpr uint8_t right_shift_code = 0x36;
constexpr uint8_t alt_code = 0x38;
constexpr uint8_t caps_lock_code = 0x3A;
constexpr uint8_t num_lock_code = 0x45;
constexpr uint8_t keypad_first = 0x47;
constexpr uint8_t keypad_last = 0x53;
constexpr uint8_t keypad_slash_code = 0x35; // after E0h
constexpr uint8_t break_flag = 0x80;
constexpr uint8_t extended_prefix = 0xE0;
constexpr uint8_t pause_prefix = 0xE1;

// The digit or point of a keypad key with Num Lock on (or Shift with it off); 0 for the
// keys that have none (- and +).
constexpr char keypad_characters[keypad_last - keypad_first + 1] = {
    '7', '8', '9', 0, '4', '5', '6', 0, '1', '2', '3', '0', '.'};

bool is_letter(uint16_t code) {
    return code >= 'a' && code <= 'z';
}

} // namespace

void ScanCodeDecoder::feed(uint8_t byte) {
    if (pause_bytes_to_skip_ > 0) {
        --pause_bytes_to_skip_;
        return;
    }
    if (byte == extended_prefix) {
        extended_ = true;
        return;
    }
    if (byte == pause_prefix) {
        pause_bytes_to_skip_ = pause_sequence_rest;
        return;
    }
    const bool extended = extended_;
    extended_ = false;
    const bool released = (byte & break_flag) != 0;
    const uint8_t code = static_cast<uint8_t>(byte & ~break_flag);
    switch (code) {
    case ctrl_code:
        ctrl_ = !released;
        return;
    case alt_code:
        alt_ = !released;
        return;
    case left_shift_code:
    case right_shift_code:
        // E0h 2Ah and E0h 36h are the shifts a keyboard fakes around the grey keys.
        if (!extended) {
            (code == left_shift_code ? left_shift_ : right_shift_) = !released;
        }
        return;
    default:
        break;
    }
    if (!released) {
        press(code, extended);
    }
}

void ScanCodeDecoder::press(uint8_t make_code, bool extended) {
    if (make_code == caps_lock_code) {
        caps_lock_ = !caps_lock_;
        return;
    }
    if (make_code == num_lock_code) {
        num_lock_ = !num_lock_;
        return;
    }
    if (make_code >= key_table_size) {
        return;
    }
    const bool shift = left_shift_ || right_shift_;
    if (extended && make_code == keypad_slash_code) {
        // The keypad's / has no code of its own with Ctrl or Alt.
        if (!alt_ && !ctrl_) {
            give('/');
        }
        return;
    }
    const bool keypad = !extended && make_code >= keypad_first && make_code <= keypad_last;
    if (keypad && !alt_ && !ctrl_ && num_lock_ != shift) {
        const char digit = keypad_characters[make_code - keypad_first];
        if (digit != 0) {
            give(static_cast<uint8_t>(digit));
            return;
        }
    }
    const KeyCodes& codes = key_table[make_code];
    uint16_t code = alt_ ? codes.alt : ctrl_ ? codes.ctrl : codes.plain;
    if (!alt_ && !ctrl_) {
        const bool upper = is_letter(codes.plain) ? shift != caps_lock_ : shift;
        code = upper ? codes.shift : codes.plain;
    }
    if (code == none) {
        return;
    }
    if (code & extended_flag) {
        if (queue_length_ > queue_capacity - 2) {
            return;
        }
        give(0);
    }
    give(static_cast<uint8_t>(code & 0xFF));
}

void ScanCodeDecoder::give(uint8_t byte) {
    if (queue_length_ == queue_capacity) {
        return;
    }
    queue_[(queue_start_ + queue_length_) % queue_capacity] = byte;
    ++queue_length_;
}

bool ScanCodeDecoder::holds_escape() const {
    for (int i = 0; i < queue_length_; ++i) {
        const uint8_t byte = queue_[(queue_start_ + i) % queue_capacity];
        if (byte == 0) {
            ++i; // the extended key's code
        } else if (byte == 27) {
            return true;
        }
    }
    return false;
}

uint8_t ScanCodeDecoder::take() {
    if (queue_length_ == 0) {
        return 0;
    }
    const uint8_t byte = queue_[queue_start_];
    queue_start_ = (queue_start_ + 1) % queue_capacity;
    --queue_length_;
    return byte;
}

} // namespace tessel::pc
