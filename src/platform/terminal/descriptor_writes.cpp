#include "platform/terminal/descriptor_writes.h"

#include <cerrno>
#include <unistd.h>

namespace tessel {

bool write_all(int fd, const uint8_t* bytes, int count) {
    while (count > 0) {
        ssize_t written = ::write(fd, bytes, static_cast<size_t>(count));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (written == 0) {
            return false;
        }
        bytes += written;
        count -= static_cast<int>(written);
    }
    return true;
}

} // namespace tessel
