/*
 * Checks one reading of the printer's status byte.
 */
#include "print/printer_ready.h"

namespace tessel {

namespace {

// Bits 6 and 2 to 0 are ignored: D0h passes, 00h fails.
constexpr uint8_t printer_status_mask = 0xB8;
constexpr uint8_t printer_ready_value = 0x90;

} // namespace

bool printer_ready(ViewerState& v) {
    return (v.platform.printer.status() & printer_status_mask) == printer_ready_value;
}

} // namespace tessel
