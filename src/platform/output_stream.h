#pragma once
// One byte stream of a print job: the printer device or an output file.

#include <cstdint>

namespace tessel {

class OutputStream {
  public:
    virtual ~OutputStream() = default;
    // Writes the bytes in order; after a failed write the rest of this call is not written.
    virtual void write(const uint8_t* bytes, int count) = 0;
    // True when a write failed since the last call; asking clears it.
    virtual bool take_error() = 0;
    virtual void close() = 0;
};

} // namespace tessel
