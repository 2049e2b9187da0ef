#pragma once
// The printer status byte in its BIOS form: bit 7 not busy, 5 out of paper, 4 selected,
// 3 I/O error. The reader's core takes (status AND B8h) = 90h as ready.

#include <cstdint>

namespace tessel {

// A device that cannot answer the status request but takes output: not busy, selected.
constexpr uint8_t printer_ready_status = 0x90;
// A device that cannot be opened: busy, not selected, I/O error.
constexpr uint8_t printer_not_ready_status = 0x08;

// The BIOS form of the parallel port's status register: the port shows the error and
// acknowledge lines inverted.
constexpr uint8_t bios_printer_status(int port_status) {
    return static_cast<uint8_t>((port_status ^ 0x48) & 0xFF);
}

} // namespace tessel
