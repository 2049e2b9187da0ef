#pragma once
// The printer service: the device "LPT1" and its status byte.

#include "platform/output_stream.h"

#include <cstdint>

namespace tessel {

class Printer {
  public:
    virtual ~Printer() = default;
    // The printer status in its BIOS form (bit 7 not busy, 5 out of paper, 4 selected, 3 error).
    virtual uint8_t status() = 0;
    // Opens "LPT1" for output. The stream is always given; when the device cannot be opened
    // or written, its writes fail and report it through the stream's error state.
    virtual OutputStream& open() = 0;
};

} // namespace tessel
