/*
 * Repeats write until the count is used up, sleeping in poll when the descriptor is full, so a
 * call can block without limit.
 */
#include "platform/terminal/descriptor_writes.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace tessel {

namespace {

// Waits until `fd` takes bytes again (it was left non-blocking by another program); false
// when it never will.
bool wait_until_writable(int fd) {
    for (;;) {
        pollfd watched = {fd, POLLOUT, 0};
        int ready = ::poll(&watched, 1, -1);
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // An error or hang-up reported without POLLOUT gives false, which ends the write instead
        // of retrying it.
        return (watched.revents & POLLOUT) != 0;
    }
}

} // namespace

bool write_all(int fd, const uint8_t* bytes, int count) {
    while (count > 0) {
        ssize_t written = ::write(fd, bytes, static_cast<size_t>(count));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            if ((errno == EAGAIN || errno == EWOULDBLOCK) && wait_until_writable(fd)) {
                continue;
            }
            return false;
        }
        // Zero bytes taken counts as failure, since retrying could loop forever.
        if (written == 0) {
            return false;
        }
        bytes += written;
        count -= static_cast<int>(written);
    }
    return true;
}

} // namespace tessel
