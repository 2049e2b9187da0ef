/*
 * Gathers output bytes in a buffer and hands them to write_waiting when it is full or the stream
 * closes. A failure stays in error_ until take_error or attach clears it.
 */
#include "platform/terminal/file_stream.h"

#include "platform/terminal/device_writes.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace tessel {

FileStream::~FileStream() {
    close();
}

void FileStream::attach(int fd) {
    close();
    fd_ = fd;
    error_ = false;
    held_ = 0;
}

void FileStream::write(const uint8_t* bytes, int count) {
    if (fd_ < 0) {
        error_ = true;
        return;
    }
    while (count > 0) {
        int room = buffer_size - held_;
        int taken = count < room ? count : room;
        std::memcpy(buffer_ + held_, bytes, static_cast<size_t>(taken));
        held_ += taken;
        bytes += taken;
        count -= taken;
        // Writing 5000 bytes into an empty buffer sends 4096 here and leaves 904 held.
        if (held_ == buffer_size && !flush()) {
            error_ = true;
            return;
        }
    }
}

bool FileStream::take_error() {
    bool error = error_;
    error_ = false;
    return error;
}

void FileStream::close() {
    if (fd_ < 0) {
        return;
    }
    if (!flush()) {
        error_ = true;
    }
    // On Linux the descriptor is gone even after EINTR, so that is no failure.
    if (::close(fd_) != 0 && errno != EINTR) {
        error_ = true;
    }
    fd_ = -1;
}

bool FileStream::flush() {
    bool written = write_waiting(fd_, buffer_, held_, before_wait_);
    held_ = 0;
    return written;
}

} // namespace tessel
