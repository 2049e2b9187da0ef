#pragma once
// A print job's output on a Windows file handle: an output file, gathered in a fixed buffer
// and written out when it is full and on close, or the printer, written straight through. A
// failed write shows in the error state; what was written before stays.

#include "platform/output_stream.h"

#include <cstdint>
#include <windows.h>

namespace tessel {

class HandleStream : public OutputStream {
  public:
    static constexpr int buffer_size = 4096;

    HandleStream() = default;
    HandleStream(const HandleStream&) = delete;
    HandleStream& operator=(const HandleStream&) = delete;
    ~HandleStream() override;

    // Takes the open handle to write to; `buffered` gathers the bytes first.
    void attach(HANDLE handle, bool buffered);
    // No handle could be opened: every write fails.
    void attach_nothing();

    void write(const uint8_t* bytes, int count) override;
    bool take_error() override;
    // Writes out what is held and closes the handle.
    void close() override;

  private:
    bool write_out(const uint8_t* bytes, int count);
    bool flush();

    HANDLE handle_ = INVALID_HANDLE_VALUE;
    bool buffered_ = true;
    bool error_ = false;
    int held_ = 0;
    uint8_t buffer_[buffer_size] = {};
};

} // namespace tessel
