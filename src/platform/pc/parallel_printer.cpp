#include "platform/pc/parallel_printer.h"

#include "platform/pc/port_io.h"
#include "platform/pc/scan_code_keyboard.h"
#include "platform/terminal/printer_status.h"

namespace tessel::pc {

namespace {

constexpr uint16_t data_port = 0x378;
constexpr uint16_t status_port = 0x379;
constexpr uint16_t control_port = 0x37A;
// The status register's lines (bits 0..2 are not wired) and the control register's: strobe
// raised for one byte, the printer not held in reset, the printer selected.
constexpr uint8_t wired_status_lines = 0xF8;
constexpr uint8_t port_not_busy = 0x80;
constexpr uint8_t control_strobe = 0x01;
constexpr uint8_t control_not_reset = 0x04;
constexpr uint8_t control_select = 0x08;
// The BIOS form's bits of a printer that cannot take a byte however long it is waited for.
constexpr uint8_t out_of_paper = 0x20;
constexpr uint8_t io_error = 0x08;

} // namespace

uint8_t ParallelPrinter::status() {
    return bios_printer_status(read_port(status_port) & wired_status_lines);
}

OutputStream& ParallelPrinter::open() {
    write_port(control_port, control_not_reset | control_select);
    error_ = false;
    return *this;
}

void ParallelPrinter::write(const uint8_t* bytes, int count) {
    for (int i = 0; i < count; ++i) {
        if (!send(bytes[i])) {
            error_ = true;
            return;
        }
    }
}

// True once the printer is not busy; false when Esc was typed while it was.
bool ParallelPrinter::wait_while_busy() {
    for (int reads = 0; !(read_port(status_port) & port_not_busy); ++reads) {
        if (reads >= busy_reads_before_waiting) {
            if (keyboard_.escape_typed()) {
                return false;
            }
            wait_for_interrupt();
        }
    }
    return true;
}

// Puts the byte on the data lines and pulses the strobe, once the printer is not busy. False
// when it was not sent: Esc while the printer was busy, or paper out or an error reported.
bool ParallelPrinter::send(uint8_t byte) {
    if (!wait_while_busy() || (status() & (out_of_paper | io_error))) {
        return false;
    }
    write_port(data_port, byte);
    write_port(control_port, control_not_reset | control_select | control_strobe);
    write_port(control_port, control_not_reset | control_select);
    return true;
}

bool ParallelPrinter::take_error() {
    const bool was = error_;
    error_ = false;
    return was;
}

} // namespace tessel::pc
