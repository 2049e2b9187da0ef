#pragma once
// Writing to a file descriptor until every byte is out.

#include <cstdint>

namespace tessel {

// Writes the `count` bytes to `fd`, going on after short writes and interruptions. False when
// a write fails; the bytes written before the failure stay written. A descriptor that cannot
// take them at once (non-blocking) is waited for.
bool write_all(int fd, const uint8_t* bytes, int count);

} // namespace tessel
