#pragma once
// The printer's output: every write goes straight to the device (or the file standing in for
// it), with nothing held back. A device that takes no bytes is waited for, but never past a
// termination signal, the terminal's going away or Esc (see device_writes.h).

#include "platform/output_stream.h"
#include "platform/terminal/device_writes.h"

#include <functional>
#include <optional>
#include <utility>

namespace tessel {

class DeviceStream : public OutputStream {
  public:
    DeviceStream() = default;
    DeviceStream(const DeviceStream&) = delete;
    DeviceStream& operator=(const DeviceStream&) = delete;
    ~DeviceStream() override;

    // Opens `path` for appending. When that fails the error state is set and every write
    // fails.
    void open(const char* path);
    // Runs before a write waits for the device (to bring the screen up to date).
    void set_before_wait(std::function<void()> before_wait) {
        before_wait_ = std::move(before_wait);
    }
    // The keyboard watched while a write waits: Esc gives the write up (see device_writes.h).
    void set_key_watch(KeyWatch keys) { keys_ = std::move(keys); }

    void write(const uint8_t* bytes, int count) override;
    bool take_error() override;
    void close() override;

  private:
    int fd_ = -1;
    bool error_ = false;
    std::function<void()> before_wait_;
    std::optional<KeyWatch> keys_;
};

} // namespace tessel
