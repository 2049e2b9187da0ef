#include "platform/pc_key_table.h"

#include "platform/pc_key_codes.h"

#include <array>
#include <cstddef>

namespace tessel {

using namespace pc_key;

namespace {

// The scan codes plain, with Shift, with Ctrl and with Alt (0: none, the key is dropped).
struct Codes {
    uint8_t plain;
    uint8_t with_shift;
    uint8_t with_ctrl;
    uint8_t with_alt;
};

constexpr std::array<Codes, named_count> named_codes = {{
    {59, 84, 94, 104},    // F1
    {60, 85, 95, 105},    // F2
    {61, 86, 96, 106},    // F3
    {62, 87, 97, 107},    // F4
    {63, 88, 98, 108},    // F5
    {64, 89, 99, 109},    // F6
    {65, 90, 100, 110},   // F7
    {66, 91, 101, 111},   // F8
    {67, 92, 102, 112},   // F9
    {68, 93, 103, 113},   // F10
    {133, 135, 137, 139}, // F11
    {134, 136, 138, 140}, // F12
    {71, 71, 119, 151},   // Home
    {72, 72, 141, 152},   // Up
    {73, 73, 132, 153},   // PgUp
    {75, 75, 115, 155},   // Left
    {77, 77, 116, 157},   // Right
    {79, 79, 117, 159},   // End
    {80, 80, 145, 160},   // Down
    {81, 81, 118, 161},   // PgDn
    {82, 82, 146, 162},   // Ins
    {83, 83, 147, 163},   // Del
    {76, 76, 0, 0},       // keypad 5
    {15, 15, 15, 0},      // Shift-Tab
}};

// The scan codes of Alt with the letters a..z.
constexpr std::array<uint8_t, 26> alt_letter_codes = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                      36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                      31, 20, 22, 47, 17, 45, 21, 44};

constexpr PcKeyCode no_code() {
    return PcKeyCode{};
}
constexpr PcKeyCode character_code(uint8_t character) {
    return PcKeyCode{1, {character, 0}};
}
constexpr PcKeyCode extended_code(uint8_t scan_code) {
    return scan_code == 0 ? PcKeyCode{} : PcKeyCode{2, {0, scan_code}};
}

} // namespace

uint8_t alt_code_of(uint8_t character) {
    if (character >= 'a' && character <= 'z') {
        return alt_letter_codes[static_cast<std::size_t>(character - 'a')];
    }
    if (character >= 'A' && character <= 'Z') {
        return alt_letter_codes[static_cast<std::size_t>(character - 'A')];
    }
    if (character >= '1' && character <= '9') {
        return static_cast<uint8_t>(120 + (character - '1'));
    }
    switch (character) {
    case '0':
        return 129;
    case '-':
        return 130;
    case '=':
        return 131;
    case '[':
        return 26;
    case ']':
        return 27;
    case ';':
        return 39;
    case '\'':
        return 40;
    case '`':
        return 41;
    case '\\':
        return 43;
    case ',':
        return 51;
    case '.':
        return 52;
    case '/':
        return 53;
    default:
        return 0;
    }
}

PcKeyCode named_key_code(int key, int modifiers) {
    if (key < 0 || key >= named_count) {
        return no_code();
    }
    const Codes& codes = named_codes[static_cast<std::size_t>(key)];
    return extended_code((modifiers & alt) != 0     ? codes.with_alt
                         : (modifiers & ctrl) != 0  ? codes.with_ctrl
                         : (modifiers & shift) != 0 ? codes.with_shift
                                                    : codes.plain);
}

PcKeyCode text_key_code(int code_point, int modifiers, const CodePage& page) {
    const bool with_alt = (modifiers & alt) != 0;
    const bool with_ctrl = (modifiers & ctrl) != 0;
    const bool with_shift = (modifiers & shift) != 0;
    switch (code_point) {
    case 9:
        if (with_alt) {
            return no_code();
        }
        if (with_ctrl) {
            return extended_code(ctrl_tab_code);
        }
        return with_shift ? extended_code(shift_tab_code) : character_code(tab_key_character);
    case 13:
        if (with_alt) {
            return extended_code(alt_enter_code);
        }
        return character_code(with_ctrl ? 10 : 13);
    case 27:
        return with_alt ? extended_code(alt_escape_code) : character_code(escape_character);
    case 8:
    case 127:
        if (with_alt) {
            return extended_code(alt_backspace_code);
        }
        return character_code(with_ctrl ? 127 : 8);
    default:
        break;
    }
    if (code_point >= 32 && code_point < 127) {
        const auto character = static_cast<uint8_t>(code_point);
        if (with_alt) {
            return extended_code(alt_code_of(character));
        }
        if (with_ctrl) {
            if ((character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z')) {
                return character_code(static_cast<uint8_t>(character & 0x1f));
            }
            if (character >= '[' && character <= ']') {
                return character_code(static_cast<uint8_t>(character - '[' + 27));
            }
            if (character == '6' || character == '^') {
                return character_code(30);
            }
            if (character == '-' || character == '_') {
                return character_code(31);
            }
            return no_code();
        }
        if (with_shift && character >= 'a' && character <= 'z') {
            return character_code(static_cast<uint8_t>(character - 'a' + 'A'));
        }
        return character_code(character);
    }
    if (code_point >= 0x80 && !with_alt && !with_ctrl) {
        const int byte = byte_of_glyph(static_cast<char32_t>(code_point), page);
        if (byte > 0) {
            return character_code(static_cast<uint8_t>(byte));
        }
    }
    // Text with Alt or Ctrl, and characters the book's code page cannot show, have no code.
    return no_code();
}

} // namespace tessel
