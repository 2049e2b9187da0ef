#pragma once
// The printer's output: every write goes straight to the device (or the file standing in for
// it), with nothing held back.

#include "platform/output_stream.h"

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

    void write(const uint8_t* bytes, int count) override;
    bool take_error() override;
    void close() override;

  private:
    int fd_ = -1;
    bool error_ = false;
};

} // namespace tessel
