#pragma once
// Numbers as program files store them: least significant byte first.

#include "support/file_access.h"

#include <cstddef>
#include <cstdint>

namespace tessel {

// The `size`-byte number at `at` of `bytes` (the caller has checked that it lies inside).
inline uint64_t little_endian_at(const Bytes& bytes, size_t at, int size) {
    uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = value << 8 | bytes[at + static_cast<size_t>(i)];
    }
    return value;
}

// Writes `value` as a `size`-byte number at `at` of `bytes`.
inline void put_little_endian(Bytes& bytes, size_t at, int size, uint64_t value) {
    for (int i = 0; i < size; ++i) {
        bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
    }
}

} // namespace tessel
