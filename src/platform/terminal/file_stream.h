#pragma once
// An output file: bytes are gathered in a fixed buffer and written out when it is full and
// on close. A failed write shows in the error state at the call whose bytes sent the buffer
// out; what was written before stays in the file. A file that makes the reader wait (a named
// pipe) is waited for as the printer is (see device_writes.h).

#include "platform/output_stream.h"

#include <cstdint>
#include <functional>
#include <utility>

namespace tessel {

class FileStream : public OutputStream {
  public:
    static constexpr int buffer_size = 4096;

    FileStream() = default;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;
    ~FileStream() override;

    // Takes the open descriptor `fd` to write to.
    void attach(int fd);
    bool is_open() const { return fd_ >= 0; }
    // Runs before a write waits for the device (to bring the screen up to date).
    void set_before_wait(std::function<void()> before_wait) {
        before_wait_ = std::move(before_wait);
    }

    void write(const uint8_t* bytes, int count) override;
    bool take_error() override;
    // Writes out what is held and closes the file.
    void close() override;

  private:
    // False when the write failed; the buffer is empty afterwards either way.
    bool flush();

    int fd_ = -1;
    bool error_ = false;
    int held_ = 0;
    std::function<void()> before_wait_;
    uint8_t buffer_[buffer_size] = {};
};

} // namespace tessel
