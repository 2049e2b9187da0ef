#include "platform/windows/handle_stream.h"

#include <cstring>

namespace tessel {

HandleStream::~HandleStream() {
    close();
}

void HandleStream::attach(HANDLE handle, bool buffered) {
    close();
    handle_ = handle;
    buffered_ = buffered;
    error_ = false;
    held_ = 0;
}

void HandleStream::attach_nothing() {
    close();
    error_ = true;
}

void HandleStream::write(const uint8_t* bytes, int count) {
    if (handle_ == INVALID_HANDLE_VALUE) {
        error_ = true;
        return;
    }
    if (!buffered_) {
        if (!write_out(bytes, count)) {
            error_ = true;
        }
        return;
    }
    while (count > 0) {
        const int room = buffer_size - held_;
        const int taken = count < room ? count : room;
        std::memcpy(buffer_ + held_, bytes, static_cast<size_t>(taken));
        held_ += taken;
        bytes += taken;
        count -= taken;
        if (held_ == buffer_size && !flush()) {
            error_ = true;
            return;
        }
    }
}

bool HandleStream::take_error() {
    const bool error = error_;
    error_ = false;
    return error;
}

void HandleStream::close() {
    if (handle_ == INVALID_HANDLE_VALUE) {
        return;
    }
    if (!flush()) {
        error_ = true;
    }
    if (!CloseHandle(handle_)) {
        error_ = true;
    }
    handle_ = INVALID_HANDLE_VALUE;
}

bool HandleStream::write_out(const uint8_t* bytes, int count) {
    while (count > 0) {
        DWORD written = 0;
        if (!WriteFile(handle_, bytes, static_cast<DWORD>(count), &written, nullptr) ||
            written == 0) {
            return false;
        }
        bytes += written;
        count -= static_cast<int>(written);
    }
    return true;
}

bool HandleStream::flush() {
    const bool written = write_out(buffer_, held_);
    held_ = 0;
    return written;
}

} // namespace tessel
