#pragma once
// Numbers as the tool's messages write them.

#include <cstdint>
#include <string>

namespace tessel {

// 49999 -> "49,999".
std::string with_thousands(uint64_t value);
// 0x9F -> "9F".
std::string two_hex_digits(uint8_t value);

} // namespace tessel
