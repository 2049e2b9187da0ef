#include "platform/web/web_services.h"

#include "platform/web/web_imports.h"

namespace tessel::web {

bool WebKeyboard::key_available() {
    return host_key_available() != 0;
}

uint8_t WebKeyboard::read_character() {
    return static_cast<uint8_t>(host_read_character());
}

void WebClock::delay(uint16_t milliseconds) {
    host_delay(milliseconds);
}

void DownloadStream::begin(const ShortString& name) {
    // An unfinished download is ended first, which keeps the host's begin and end calls paired.
    if (open_) {
        close();
    }
    host_download_begin(name.data(), name.length());
    open_ = true;
}

void DownloadStream::write(const uint8_t* bytes, int count) {
    if (open_ && count > 0) {
        host_download_write(bytes, count);
    }
}

void DownloadStream::close() {
    // A second close does nothing.
    if (open_) {
        host_download_end();
        open_ = false;
    }
}

bool NoPrinter::take_error() {
    // Reading the error also clears it.
    const bool was = error_;
    error_ = false;
    return was;
}

OutputStream* DownloadFiles::create(const ShortString& name, bool) {
    stream_.begin(name);
    return &stream_;
}

int WebCommandLine::argument_count() {
    return host_argument_count();
}

ShortString WebCommandLine::argument(int number) {
    ShortString text;
    if (number != 1) {
        return text;
    }
    uint8_t bytes[ShortString::capacity];
    const int length = host_argument(bytes, ShortString::capacity);
    // The length is bounded here too, so a larger answer from the host cannot read past the array.
    for (int i = 0; i < length && i < ShortString::capacity; ++i) {
        text.push_back(bytes[i]);
    }
    return text;
}

} // namespace tessel::web
