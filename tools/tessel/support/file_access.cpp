#include "support/file_access.h"

#include "support/number_text.h"

#include <cerrno>
#include <climits>
#include <csignal>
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

// What kind of file a mode names, for the messages: "a named pipe".
const char* kind_of_file(mode_t mode) {
    if (S_ISCHR(mode)) {
        return "a character device";
    }
    if (S_ISBLK(mode)) {
        return "a block device";
    }
    if (S_ISFIFO(mode)) {
        return "a named pipe";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISLNK(mode)) {
        return "a symbolic link";
    }
    return "not a regular file";
}

// `size` is the file's size where it is known, empty where only "more" is.
std::string too_large(const std::string& size, const ReadLimit& limit) {
    const std::string most = with_thousands(limit.most_bytes);
    return (size.empty() ? "it has more than the " + most + " bytes"
                         : "it has " + size + " bytes, more than the " + most) +
           " that " + limit.what + " may have (" + limit.why + ")";
}

// Reads at most `limit.most_bytes` + 1 bytes, so that a larger file is told from one at the
// limit without reading it all.
bool read_within(int descriptor, Bytes& bytes, const ReadLimit& limit, std::string& error) {
    uint8_t buffer[65536];
    for (;;) {
        const size_t room = limit.most_bytes + 1 - bytes.size();
        const ssize_t got = ::read(descriptor, buffer, room < sizeof buffer ? room : sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = system_reason();
            return false;
        }
        if (got == 0) {
            return true;
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
        if (bytes.size() > limit.most_bytes) {
            error = too_large("", limit);
            return false;
        }
    }
}

// Why an existing output may not be replaced, or nothing when it may (or does not exist).
std::optional<std::string> output_refusal(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        return system_reason();
    }
    if (S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    if (S_ISLNK(status.st_mode)) {
        return std::string("it is a symbolic link; name the file itself (only a regular file "
                           "is replaced, and never through a link)");
    }
    return std::string("it is ") + kind_of_file(status.st_mode) +
           ", not a regular file; only a regular file is replaced";
}

// The signals on which a write removes its temporary file and then ends the program.
sigset_t ending_signals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal_number : {SIGTERM, SIGHUP, SIGINT}) {
        sigaddset(&set, signal_number);
    }
    return set;
}

// True when one of the ending signals is waiting and will end the program when let through
// (one that is ignored is not).
bool ending_signal_waiting() {
    sigset_t waiting;
    sigemptyset(&waiting);
    ::sigpending(&waiting);
    for (const int signal_number : {SIGTERM, SIGHUP, SIGINT}) {
        struct sigaction action {};
        if (sigismember(&waiting, signal_number) == 1 &&
            ::sigaction(signal_number, nullptr, &action) == 0 && action.sa_handler != SIG_IGN) {
            return true;
        }
    }
    return false;
}

// Writes the temporary file and renames it over `path`, with the ending signals held back by
// the caller. False with `error` when anything failed or an ending signal came meanwhile; the
// temporary file is gone then.
bool write_and_rename(const std::string& path, const Bytes& bytes, unsigned permissions,
                      std::string& error) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : path.substr(0, slash);
    const long name_max = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    std::string temporary =
        temporary_name_for(path, name_max > 0 ? static_cast<size_t>(name_max) : NAME_MAX);
    std::vector<char> name(temporary.begin(), temporary.end());
    name.push_back('\0');
    const int descriptor = ::mkstemp(name.data());
    if (descriptor < 0) {
        error = system_reason();
        return false;
    }
    temporary.assign(name.data());
    const bool written = write_all(descriptor, bytes) &&
                         ::fchmod(descriptor, static_cast<mode_t>(permissions & 0777)) == 0 &&
                         ::fsync(descriptor) == 0;
    // The file is on the disk now: its pages leave the cache. Kept, they would stay in the
    // large blocks in which the whole file was written, and a book run straight after would
    // map a whole block, every volume in it, at the first byte it reads. Read again from the
    // disk, they come back as the reader reads them. Where this fails, they only stay.
    if (written) {
        ::posix_fadvise(descriptor, 0, 0, POSIX_FADV_DONTNEED);
    }
    const std::string reason = written ? std::string() : system_reason();
    const bool closed = ::close(descriptor) == 0;
    if (!written || !closed) {
        error = written ? system_reason() : reason;
        ::unlink(temporary.c_str());
        return false;
    }
    if (ending_signal_waiting()) {
        error = "interrupted by a signal";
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

} // namespace

std::optional<FileContents> read_whole_file(const std::string& path, std::string& error,
                                            const ReadLimit& limit) {
    // Without waiting for a writer where only a regular file will do: a named pipe is
    // refused below instead of holding the tool up.
    // "-" is standard input for every text the tool reads (a source, a Markdown text, a
    // document); a book or a reader is always a file.
    const int descriptor =
        path == standard_input_name && !limit.regular_only
            ? ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0)
            : ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (limit.regular_only ? O_NONBLOCK : 0));
    if (descriptor < 0) {
        error = system_reason();
        return std::nullopt;
    }
    FileContents contents;
    struct stat status {};
    bool fine = true;
    if (::fstat(descriptor, &status) != 0) {
        error = system_reason();
        fine = false;
    } else if (S_ISDIR(status.st_mode)) {
        error = "is a folder";
        fine = false;
    } else if (limit.regular_only && !S_ISREG(status.st_mode)) {
        error = std::string("it is ") + kind_of_file(status.st_mode) + ", not a regular file; " +
                limit.what + " is a regular file";
        fine = false;
    } else if (S_ISREG(status.st_mode) &&
               static_cast<uint64_t>(status.st_size) > limit.most_bytes) {
        error = too_large(with_thousands(static_cast<uint64_t>(status.st_size)), limit);
        fine = false;
    }
    if (fine) {
        contents.permissions = status.st_mode & 07777;
        if (S_ISREG(status.st_mode)) {
            contents.bytes.reserve(static_cast<size_t>(status.st_size));
        }
        fine = read_within(descriptor, contents.bytes, limit, error);
    }
    ::close(descriptor);
    if (!fine) {
        return std::nullopt;
    }
    return contents;
}

bool write_file_replacing(const std::string& path, const Bytes& bytes, unsigned permissions,
                          std::string& error) {
    if (const auto refusal = output_refusal(path)) {
        error = *refusal;
        return false;
    }
    // The ending signals wait until the temporary file is renamed or removed; one that came
    // meanwhile then ends the program as it would have.
    const sigset_t ending = ending_signals();
    sigset_t before;
    ::sigprocmask(SIG_BLOCK, &ending, &before);
    const bool done = write_and_rename(path, bytes, permissions, error);
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    return done;
}

std::string temporary_name_for(const std::string& path, size_t name_max) {
    static constexpr char suffix[] = ".tessel-XXXXXX";
    constexpr size_t suffix_length = sizeof suffix - 1;
    const size_t slash = path.rfind('/');
    const size_t name_start = slash == std::string::npos ? 0 : slash + 1;
    std::string name = path.substr(name_start);
    if (name_max > suffix_length && name.size() + suffix_length > name_max) {
        name.resize(name_max - suffix_length);
    }
    return path.substr(0, name_start) + name + suffix;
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
