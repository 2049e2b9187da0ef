#pragma once
// Writing to an output that may keep the reader waiting: a printer that is busy or off line, a
// named pipe whose reader is slow or stuck. The descriptor is non-blocking; while it takes no
// bytes the reader waits in the operating system, and gives the write up when a termination
// signal comes or the terminal goes away, so that the reader can still be ended and give the
// terminal back.

#include <cstdint>
#include <functional>

namespace tessel {

// Writes the `count` bytes to `fd` (blocking or not), going on after short writes,
// interruptions and waits. `before_wait` (when set) runs before the first wait, so that the
// screen is up to date while the reader waits. False when a write fails or a wait is given up;
// the bytes written before stay written. Once a termination signal has come, no wait is begun.
bool write_waiting(int fd, const uint8_t* bytes, int count,
                   const std::function<void()>& before_wait = {});

} // namespace tessel
