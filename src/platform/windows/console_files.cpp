#include "platform/windows/console_files.h"

#include "common/cp437.h"
#include "platform/terminal/printer_status.h"

#include <cstdlib>

namespace tessel {

namespace {

// The name as a path of UTF-16 characters; false when it holds a zero byte (no file has such
// a name).
bool path_of(const ShortString& name, wchar_t (&path)[ShortString::capacity + 1]) {
    for (int i = 0; i < name.length(); ++i) {
        const uint8_t byte = name[i];
        if (byte == 0) {
            return false;
        }
        path[i] = static_cast<wchar_t>(byte < 128 ? byte : glyph_of(byte));
    }
    path[name.length()] = L'\0';
    return true;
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

bool ConsoleFiles::open_for_reading(const ShortString& name) {
    wchar_t path[ShortString::capacity + 1];
    if (!path_of(name, path)) {
        return false;
    }
    // A folder does not open this way: it is no file that a job could overwrite.
    HANDLE handle = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    CloseHandle(handle);
    return true;
}

OutputStream* ConsoleFiles::create(const ShortString& name) {
    stream_.close();
    wchar_t path[ShortString::capacity + 1];
    if (!path_of(name, path)) {
        return nullptr;
    }
    HANDLE handle = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        return nullptr;
    }
    stream_.attach(handle, true);
    return &stream_;
}

uint8_t ConsolePrinter::status() {
    HANDLE handle = open_printer();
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
