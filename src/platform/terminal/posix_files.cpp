#include "platform/terminal/posix_files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessel {

namespace {

// The name as a C path; false when it holds a zero byte (no file has such a name).
bool path_of(const ShortString& name, char (&path)[ShortString::capacity + 1]) {
    for (int i = 0; i < name.length(); ++i) {
        if (name[i] == 0) {
            return false;
        }
        path[i] = static_cast<char>(name[i]);
    }
    path[name.length()] = '\0';
    return true;
}

} // namespace

bool PosixFiles::open_for_reading(const ShortString& name) {
    char path[ShortString::capacity + 1];
    if (!path_of(name, path)) {
        return false;
    }
    // Without waiting: a named pipe or a device must not hold the reader up.
    int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // A folder opens for reading here, but it is no file that a job could overwrite.
    struct stat entry {};
    bool file = ::fstat(fd, &entry) == 0 && !S_ISDIR(entry.st_mode);
    ::close(fd);
    return file;
}

OutputStream* PosixFiles::create(const ShortString& name) {
    stream_.close();
    char path[ShortString::capacity + 1];
    if (!path_of(name, path)) {
        return nullptr;
    }
    // Opened without waiting (a named pipe nobody reads fails at once); the stream waits for
    // one that is slow to read, as far as a signal lets it.
    int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) {
        return nullptr;
    }
    stream_.attach(fd);
    return &stream_;
}

} // namespace tessel
