#include "support/number_text.h"

namespace tessel {

std::string with_thousands(uint64_t value) {
    std::string digits = std::to_string(value);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<size_t>(at), 1, ',');
    }
    return digits;
}

std::string two_hex_digits(uint8_t value) {
    constexpr char hex[] = "0123456789ABCDEF";
    return {hex[value >> 4], hex[value & 15]};
}

} // namespace tessel
