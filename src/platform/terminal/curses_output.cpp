/*
 * Catches what curses writes during an update in an in-memory file, passes it through UpdateOutput
 * and sends the result to standard output. The stream from open must be the one curses writes to,
 * and take_resets needs curses running. Without a descriptor of its own, update simply lets curses
 * draw directly.
 */
#include "platform/terminal/curses_output.h"

#include "platform/terminal/curses_api.h"
#include "platform/terminal/descriptor_writes.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <term.h>
#include <unistd.h>

namespace tessel {

namespace {

std::string_view capability_text(const char* name) {
    const char* text = tigetstr(name);
    // tigetstr gives -1 for a name that is not a string capability and null for an absent one.
    if (text == nullptr || text == reinterpret_cast<const char*>(-1)) {
        return {};
    }
    return text;
}

} // namespace

FILE* CursesOutput::open() {
    close();
    // A number of 3 or more keeps clear of the standard streams.
    const int fd = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (fd < 0) {
        return stdout;
    }
    memory_fd_ = ::memfd_create("tessel-update", MFD_CLOEXEC);
    if (memory_fd_ >= 0) {
        stream_ = ::fdopen(fd, "w");
    }
    if (stream_ == nullptr) {
        ::close(fd);
        if (memory_fd_ >= 0) {
            ::close(memory_fd_);
            memory_fd_ = -1;
        }
        return stdout;
    }
    curses_fd_ = fd;
    return stream_;
}

void CursesOutput::take_resets() {
    output_.set_resets(capability_text("op"), capability_text("sgr0"));
}

void CursesOutput::update() {
    if (curses_fd_ < 0) {
        doupdate();
        return;
    }
    // The descriptor keeps its number, so curses' stream stays valid while its target changes.
    if (::dup3(memory_fd_, curses_fd_, O_CLOEXEC) < 0) {
        // Straight to the terminal this time, which must then be as curses takes it to be.
        release();
        doupdate();
        return;
    }
    doupdate();
    // Curses' descriptor is the terminal again for whatever it writes between updates.
    ::dup3(STDOUT_FILENO, curses_fd_, O_CLOEXEC);
    // Duplicated descriptors share one file offset, so the position after curses' writes is the
    // length caught.
    const off_t length = ::lseek(memory_fd_, 0, SEEK_CUR);
    caught_.resize(length > 0 ? static_cast<size_t>(length) : 0);
    size_t got = 0;
    while (got < caught_.size()) {
        const ssize_t count = ::pread(memory_fd_, caught_.data() + got, caught_.size() - got,
                                      static_cast<off_t>(got));
        if (count <= 0) {
            break;
        }
        got += static_cast<size_t>(count);
    }
    caught_.resize(got);
    // Empties and rewinds the file together; without the rewind the next update would start past a
    // gap of zero bytes.
    [[maybe_unused]] int truncated = ::ftruncate(memory_fd_, 0);
    ::lseek(memory_fd_, 0, SEEK_SET);
    sent_.clear();
    output_.take_update(caught_, getmaxy(curscr), getmaxx(curscr), sent_);
    send(sent_);
}

void CursesOutput::release() {
    sent_.clear();
    output_.release(sent_);
    send(sent_);
}

void CursesOutput::close() {
    if (stream_ != nullptr) {
        // Closes the duplicated descriptor too, so only the in-memory file is left to close.
        std::fclose(stream_);
        stream_ = nullptr;
        curses_fd_ = -1;
    }
    if (memory_fd_ >= 0) {
        ::close(memory_fd_);
        memory_fd_ = -1;
    }
}

void CursesOutput::send(const std::string& bytes) {
    if (!bytes.empty()) {
        write_all(STDOUT_FILENO, reinterpret_cast<const uint8_t*>(bytes.data()),
                  static_cast<int>(bytes.size()));
    }
}

} // namespace tessel
