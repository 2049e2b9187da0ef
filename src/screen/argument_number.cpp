#include "screen/argument_number.h"

namespace tessel {

bool convert_argument_number(const ShortString& text, int32_t& value) {
    int i = 0;
    while (i < text.length() && text[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < text.length() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const bool hexadecimal = i < text.length() && text[i] == '$';
    if (hexadecimal) {
        ++i;
    }
    if (i == text.length()) {
        return false; // no digit
    }
    // The magnitude, kept below the first value that no longer fits.
    const uint64_t limit = hexadecimal ? 0xFFFFFFFFull : (negative ? 2147483648ull : 2147483647ull);
    const int base = hexadecimal ? 16 : 10;
    uint64_t magnitude = 0;
    for (; i < text.length(); ++i) {
        const int digit = hexadecimal ? hexadecimal_digit(text[i]) : decimal_digit(text[i]);
        if (digit < 0) {
            return false;
        }
        magnitude = magnitude * base + static_cast<uint64_t>(digit);
        if (magnitude > limit) {
            return false;
        }
    }
    // Two's complement on 32 bits: a hexadecimal value of 32 bits is signed, and the sign
    // negates whatever the digits gave.
    uint32_t bits = static_cast<uint32_t>(magnitude);
    if (negative) {
        bits = 0u - bits;
    }
    value = static_cast<int32_t>(bits);
    return true;
}

} // namespace tessel
