#include "platform/terminal/device_stream.h"

#include "platform/terminal/device_writes.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tessel {

DeviceStream::~DeviceStream() {
    close();
}

void DeviceStream::open(const char* path) {
    close();
    error_ = false;
    // Never created: the status test has found the device (or its stand-in file) already.
    // Without waiting: a named pipe whose reader has gone fails here instead of holding the
    // reader up, and a busy device is waited for in the writes, where a signal can end it.
    fd_ = ::open(path, O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) {
        error_ = true;
    }
}

void DeviceStream::write(const uint8_t* bytes, int count) {
    if (fd_ < 0 || !write_waiting(fd_, bytes, count, before_wait_, keys_ ? &*keys_ : nullptr)) {
        error_ = true;
    }
}

bool DeviceStream::take_error() {
    bool error = error_;
    error_ = false;
    return error;
}

void DeviceStream::close() {
    if (fd_ >= 0) {
        if (::close(fd_) != 0 && errno != EINTR) {
            error_ = true;
        }
        fd_ = -1;
    }
}

} // namespace tessel
