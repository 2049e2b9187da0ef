#pragma once
// Writing to an output that may keep the reader waiting: a printer that is busy or off line, a
// named pipe whose reader is slow or stuck. The descriptor is non-blocking; while it takes no
// bytes the reader waits in the operating system, and gives the write up when a termination
// signal comes or the terminal goes away, so that the reader can still be ended and give the
// terminal back.

#include <cstdint>
#include <functional>

namespace tessel {

// The keyboard as a write watches it while it waits: a print job can be cancelled with Esc
// even while the printer takes no bytes.
struct KeyWatch {
    // The terminal's input, waited on beside the device.
    int descriptor = -1;
    // Takes what the terminal has sent, without waiting; true when Esc waits to be read.
    std::function<bool()> escape_typed;
    // Milliseconds until a key sequence left unfinished must be decided (a lone ESC becomes
    // Esc), -1 when none is.
    std::function<int()> milliseconds_to_decide;
};

// Writes the `count` bytes to `fd` (blocking or not), going on after short writes,
// interruptions and waits. `before_wait` (when set) runs before the first wait, so that the
// screen is up to date while the reader waits. With `keys`, the keyboard is watched in every
// wait and Esc gives the write up. False when a write fails or a wait is given up; the bytes
// written before stay written. Once a termination signal has come, or while Esc waits to be
// read, no wait is begun.
bool write_waiting(int fd, const uint8_t* bytes, int count,
                   const std::function<void()>& before_wait = {}, const KeyWatch* keys = nullptr);

} // namespace tessel
