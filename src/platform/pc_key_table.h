#pragma once
// The PC code of a key and the modifiers held with it: a plain key is one character, an
// extended key the character 0 and then its scan code (the codes are named in pc_key_codes.h).
// Shared by every keyboard that learns of keys by name or by character (a terminal's
// sequences, a console's key events).

#include "common/code_pages.h"

#include <cstdint>

namespace tessel {

namespace pc_key {

// Modifier bits.
constexpr int shift = 1;
constexpr int alt = 2;
constexpr int ctrl = 4;

// The keys that give extended codes. When several modifiers are held, Alt outranks Ctrl and
// Ctrl outranks Shift, as on the PC keyboard itself: Shift-Ctrl-F1 is Ctrl-F1, Ctrl-Alt-Up is
// Alt-Up.
enum Named : uint8_t {
    f1,
    f2,
    f3,
    f4,
    f5,
    f6,
    f7,
    f8,
    f9,
    f10,
    f11,
    f12,
    home,
    up,
    page_up,
    left,
    right,
    end,
    down,
    page_down,
    insert,
    del,
    // Keypad 5 without Num Lock; with Ctrl or Alt it has no code.
    keypad_5,
    // Shift-Tab; Ctrl-Shift-Tab is taken as Shift-Tab, Alt-Shift-Tab has no code.
    back_tab,
    named_count
};

} // namespace pc_key

// No bytes (the key has no PC code), one character, or 0 and a scan code.
struct PcKeyCode {
    uint8_t length = 0;
    uint8_t bytes[2] = {};
};

// The code of named key `key` (a `pc_key::Named`) with `modifiers`.
PcKeyCode named_key_code(int key, int modifiers);
// The code of the character `code_point` (Unicode) typed with `modifiers`: control characters
// 8 (Backspace), 9 (Tab), 13 (Enter), 27 (Esc) and 127 as those keys, printable ASCII with
// Alt as its Alt key and with Ctrl as its control character, other characters as their byte
// in `page`, the book's code page.
PcKeyCode text_key_code(int code_point, int modifiers, const CodePage& page = code_page_437());
// The scan code of Alt with a printable character, or 0 when the pair has none. Alt with a
// capital letter is Alt with the small one.
uint8_t alt_code_of(uint8_t character);

} // namespace tessel
