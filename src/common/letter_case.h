#pragma once
// The one case folding of keys and answers: 'a'..'z' to 'A'..'Z', every other byte as it is.

#include <cstdint>

namespace tessel {

constexpr uint8_t upper_cased(uint8_t c) {
    return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 32) : c;
}

} // namespace tessel
