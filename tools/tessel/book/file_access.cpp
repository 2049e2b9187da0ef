#include "book/file_access.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessel {

namespace {

std::string system_reason() {
    return std::strerror(errno);
}

bool write_all(int descriptor, const Bytes& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(descriptor, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<size_t>(written);
    }
    return true;
}

} // namespace

std::optional<FileContents> read_whole_file(const std::string& path, std::string& error) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        error = system_reason();
        return std::nullopt;
    }
    FileContents contents;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        error = system_reason();
        ::close(descriptor);
        return std::nullopt;
    }
    if (S_ISDIR(status.st_mode)) {
        error = "is a folder";
        ::close(descriptor);
        return std::nullopt;
    }
    contents.permissions = status.st_mode & 07777;
    uint8_t buffer[65536];
    for (;;) {
        const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = system_reason();
            ::close(descriptor);
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        contents.bytes.insert(contents.bytes.end(), buffer, buffer + got);
    }
    ::close(descriptor);
    return contents;
}

bool write_file_replacing(const std::string& path, const Bytes& bytes, unsigned permissions,
                          std::string& error) {
    std::string temporary = path + ".tessel-XXXXXX";
    std::vector<char> name(temporary.begin(), temporary.end());
    name.push_back('\0');
    const int descriptor = ::mkstemp(name.data());
    if (descriptor < 0) {
        error = system_reason();
        return false;
    }
    temporary.assign(name.data());
    const bool written = write_all(descriptor, bytes) &&
                         ::fchmod(descriptor, static_cast<mode_t>(permissions)) == 0 &&
                         ::fsync(descriptor) == 0;
    const std::string reason = written ? std::string() : system_reason();
    const bool closed = ::close(descriptor) == 0;
    if (!written || !closed) {
        error = written ? system_reason() : reason;
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        error = system_reason();
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool is_same_file(const std::string& first, const std::string& second) {
    struct stat a {};
    struct stat b {};
    if (::stat(first.c_str(), &a) != 0 || ::stat(second.c_str(), &b) != 0) {
        return false;
    }
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::string folder_of_running_program() {
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) {
        return {};
    }
    std::string path(buffer, static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

unsigned executable_permissions(unsigned permissions) {
    return permissions | ((permissions & 0444) >> 2);
}

} // namespace tessel
