#pragma once
// The printer "LPT1" on the first parallel port (378h): its status register in the BIOS form,
// and bytes handed over one at a time with the strobe line, each once the printer is not busy.
// A printer that stays busy is waited for with the processor halted between the timer's
// ticks, but never past Esc, so that a print job can still be cancelled.

#include "platform/printer.h"

#include <cstdint>

namespace tessel::pc {

class ScanCodeKeyboard;

class ParallelPrinter : public Printer, private OutputStream {
  public:
    explicit ParallelPrinter(ScanCodeKeyboard& keyboard) : keyboard_(keyboard) {}

    uint8_t status() override;
    OutputStream& open() override;

  private:
    // Status reads made at once before a busy printer is waited for between ticks: on the
    // ISA bus some milliseconds, longer than a printer takes for one byte.
    static constexpr int busy_reads_before_waiting = 10000;

    void write(const uint8_t* bytes, int count) override;
    bool take_error() override;
    void close() override {}
    bool wait_while_busy();
    bool send(uint8_t byte);

    ScanCodeKeyboard& keyboard_;
    bool error_ = false;
};

} // namespace tessel::pc
