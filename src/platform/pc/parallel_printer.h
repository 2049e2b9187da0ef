#pragma once
// The printer "LPT1" on the first parallel port (378h): its status register in the BIOS form,
// and bytes handed over one at a time with the strobe line, each once the printer is not busy.

#include "platform/printer.h"

#include <cstdint>

namespace tessel::pc {

class IntervalTimer;

class ParallelPrinter : public Printer, private OutputStream {
  public:
    explicit ParallelPrinter(IntervalTimer& timer) : timer_(timer) {}

    uint8_t status() override;
    OutputStream& open() override;

  private:
    // How long a busy printer may keep a byte waiting before the write fails.
    static constexpr uint32_t busy_wait_milliseconds = 2000;

    void write(const uint8_t* bytes, int count) override;
    bool take_error() override;
    void close() override {}
    bool send(uint8_t byte);

    IntervalTimer& timer_;
    bool error_ = false;
};

} // namespace tessel::pc
