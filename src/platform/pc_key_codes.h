#pragma once
// The codes of the PC keyboard: what a plain key gives as its one character, and the scan code
// that follows the 0 of an extended key. Every keyboard of the reader (terminal, web page and
// the others) gives these, and the key loop and the features compare with them.

#include "common/letter_case.h"

#include <cstdint>

namespace tessel {

// Plain keys.
enum PcCharacter : uint8_t {
    backspace_character = 8,
    tab_key_character = 9,
    enter_character = 13,
    escape_character = 27,
};

// Extended keys: the scan code that follows the 0.
enum PcScanCode : uint8_t {
    alt_escape_code = 1,
    alt_backspace_code = 14,
    shift_tab_code = 15,
    alt_o_code = 24,
    alt_left_bracket_code = 26,
    alt_enter_code = 28,
    f1_code = 59,
    home_code = 71,
    up_code = 72,
    page_up_code = 73,
    left_code = 75,
    keypad_5_code = 76,
    right_code = 77,
    end_code = 79,
    down_code = 80,
    page_down_code = 81,
    insert_code = 82,
    delete_code = 83,
    shift_f1_code = 84,
    shift_f3_code = 86,
    shift_f5_code = 88,
    shift_f6_code = 89,
    shift_f7_code = 90,
    ctrl_f1_code = 94,
    ctrl_f10_code = 103,
    alt_f1_code = 104,
    alt_f2_code = 105,
    alt_f8_code = 111,
    alt_f9_code = 112,
    alt_f10_code = 113,
    ctrl_page_down_code = 118,
    alt_1_code = 120, // Alt-1 .. Alt-9 are 120 .. 128
    alt_0_code = 129,
    ctrl_page_up_code = 132,
    ctrl_tab_code = 148,
    alt_page_up_code = 153,
    alt_page_down_code = 161,
};

// The scan code of Alt with the digit 1..9.
constexpr uint8_t alt_digit_code(int digit) {
    return static_cast<uint8_t>(alt_1_code + digit - 1);
}

// The key loop folds 'a'..'z' to capitals, and with them the scan codes 97..122: the code a
// folded scan code becomes.
constexpr uint8_t folded_code(uint8_t code) {
    return upper_cased(code);
}

} // namespace tessel
