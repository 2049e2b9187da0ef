#include "platform/windows/console_files.h"

#include "common/code_pages.h"
#include "platform/terminal/printer_status.h"

#include <cstdlib>

namespace tessel {

namespace {

// The name as a path of UTF-16 characters, the bytes past ASCII as their glyphs in `page`;
// false when it holds a zero byte (no file has such a name).
bool path_of(const ShortString& name, const CodePage& page,
             wchar_t (&path)[ShortString::capacity + 1]) {
    for (int i = 0; i < name.length(); ++i) {
        const uint8_t byte = name[i];
        if (byte == 0) {
            return false;
        }
        path[i] = static_cast<wchar_t>(byte < 128 ? byte : glyph_of(byte, page));
    }
    path[name.length()] = L'\0';
    return true;
}

// A file on disk that is neither a folder nor a link.
bool is_regular_file(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION information{};
    return GetFileType(handle) == FILE_TYPE_DISK &&
           GetFileInformationByHandle(handle, &information) &&
           (information.dwFileAttributes &
            (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
}

const char* printer_path() {
    const char* named = std::getenv("TESSEL_PRINTER");
    return named != nullptr && named[0] != '\0' ? named : "LPT1";
}

HANDLE open_printer() {
    HANDLE handle =
        CreateFileA(printer_path(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        // A port that takes no appending is written as it comes.
        handle = CreateFileA(printer_path(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    return handle;
}

} // namespace

NameKind ConsoleFiles::kind_of(const ShortString& name) {
    wchar_t path[ShortString::capacity + 1];
    if (!path_of(name, page_, path)) {
        return NameKind::new_name;
    }
    // Opened to be looked at only: a folder opens too, a link is not followed.
    HANDLE handle = CreateFileW(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return NameKind::new_name;
    }
    const bool file = is_regular_file(handle);
    CloseHandle(handle);
    return file ? NameKind::regular_file : NameKind::not_a_file;
}

OutputStream* ConsoleFiles::create(const ShortString& name, bool replace) {
    stream_.close();
    wchar_t path[ShortString::capacity + 1];
    if (!path_of(name, page_, path)) {
        return nullptr;
    }
    // A new file is made only where nothing is; what was opened is checked before anything is
    // emptied or written, so that nothing put there after the question is written to.
    HANDLE handle = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                replace ? OPEN_EXISTING : CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    if (!is_regular_file(handle) || (replace && !SetEndOfFile(handle))) {
        CloseHandle(handle);
        return nullptr;
    }
    stream_.attach(handle, true);
    return &stream_;
}

uint8_t ConsolePrinter::status() {
    HANDLE handle = open_printer();
    const char* named = std::getenv("TESSEL_PRINTER");
    if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_NOT_FOUND &&
        named != nullptr && named[0] != '\0') {
        // A file the user named as the printer is made on the first job, like a printer that
        // starts with an empty sheet; a folder that does not exist leaves it not ready.
        handle = CreateFileA(named, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    if (handle == INVALID_HANDLE_VALUE) {
        return printer_not_ready_status;
    }
    CloseHandle(handle);
    return printer_ready_status;
}

OutputStream& ConsolePrinter::open() {
    HANDLE handle = open_printer();
    if (handle == INVALID_HANDLE_VALUE) {
        stream_.attach_nothing();
    } else {
        stream_.attach(handle, false);
    }
    return stream_;
}

} // namespace tessel
