#pragma once
// The values of digit characters, for every number the reader and the tool read from text.

#include <cstdint>

namespace tessel {

constexpr bool is_digit(uint8_t c) {
    return c >= '0' && c <= '9';
}

// The value of decimal digit `c`, or -1.
constexpr int decimal_digit(uint8_t c) {
    return is_digit(c) ? c - '0' : -1;
}

// The value of hexadecimal digit `c` (0-9, A-F, a-f), or -1.
constexpr int hexadecimal_digit(uint8_t c) {
    if (is_digit(c)) {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

} // namespace tessel
