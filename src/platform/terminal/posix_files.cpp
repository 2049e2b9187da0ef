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

NameKind PosixFiles::kind_of(const ShortString& name) {
    char path[ShortString::capacity + 1];
    if (!path_of(name, path)) {
        return NameKind::new_name;
    }
    struct stat entry {};
    if (::lstat(path, &entry) != 0) {
        return NameKind::new_name;
    }
    return S_ISREG(entry.st_mode) ? NameKind::regular_file : NameKind::not_a_file;
}

OutputStream* PosixFiles::create(const ShortString& name, bool replace) {
    stream_.close();
    char path[ShortString::capacity + 1];
    if (!path_of(name, path)) {
        return nullptr;
    }
    // A symbolic link is never followed, and a new file is made only where nothing is (not
    // even a dangling link), so that nothing put there after the question is written to.
    // Opened without waiting: a named pipe or a device swapped in must not hold the reader up.
    const int flags = O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC | O_NONBLOCK |
                      (replace ? 0 : O_CREAT | O_EXCL);
    int fd = ::open(path, flags, 0666);
    if (fd < 0) {
        return nullptr;
    }
    // What was opened is checked before anything is emptied or written.
    struct stat entry {};
    if (::fstat(fd, &entry) != 0 || !S_ISREG(entry.st_mode) ||
        (replace && ::ftruncate(fd, 0) != 0)) {
        ::close(fd);
        return nullptr;
    }
    stream_.attach(fd);
    return &stream_;
}

} // namespace tessel
