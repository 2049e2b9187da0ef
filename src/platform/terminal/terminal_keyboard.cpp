#include "platform/terminal/terminal_keyboard.h"

#include "platform/terminal/monotonic_clock.h"

#include <cstdlib>

namespace tessel {

namespace {
constexpr uint8_t escape_character = 27;
} // namespace

int escape_wait_from(const char* text) {
    constexpr int standard_wait = 50;
    if (text == nullptr || *text == '\0') {
        return standard_wait;
    }
    char* end = nullptr;
    // Any text left after the number rejects the whole value: "25ms" and "abc" both give 50, while
    // "5" gives 10 and "5000" gives 1000.
    long milliseconds = std::strtol(text, &end, 10);
    if (*end != '\0') {
        return standard_wait;
    }
    if (milliseconds < 10) {
        return 10;
    }
    return milliseconds > 1000 ? 1000 : static_cast<int>(milliseconds);
}

bool TerminalKeyboard::key_available() {
    if (escape_held_) {
        return true;
    }
    begin();
    session_.serve_signals();
    if (session_.too_small()) {
        // The keys wait until the screen they act on can be seen.
        session_.present_if_due();
        return false;
    }
    // The terminal is read only when no decoded key is ready, so a key already there is reported
    // without another read.
    if (!decoder_->has_output()) {
        take_bytes(0);
        session_.present_if_due();
    }
    return decoder_->has_output();
}

uint8_t TerminalKeyboard::read_character() {
    if (escape_held_) {
        escape_held_ = false;
        return escape_character;
    }
    begin();
    session_.serve_signals();
    // A key already decoded is held back as well while the terminal is too small.
    while (!decoder_->has_output() || session_.too_small()) {
        session_.present();
        if (session_.too_small()) {
            // The keys wait until the screen they act on can be seen again.
            input_.wait_for_signal();
            continue;
        }
        // With nothing pending the wait has no limit. Otherwise it lasts for the rest of the
        // escape wait: with 50 ms set and the last byte 20 ms old, 30 remain.
        int wait = -1;
        if (decoder_->pending()) {
            int64_t waited = monotonic_milliseconds() - last_byte_time_;
            wait = waited >= escape_wait_ ? 0 : static_cast<int>(escape_wait_ - waited);
        }
        take_bytes(wait);
    }
    return decoder_->take();
}

bool TerminalKeyboard::escape_waiting() {
    // The loop ends at the first Esc, so keys typed after it stay in the decoder.
    while (!escape_held_ && key_available()) {
        escape_held_ = decoder_->take() == escape_character;
    }
    return escape_held_;
}

int TerminalKeyboard::milliseconds_to_decide() const {
    if (!decoder_ || !decoder_->pending()) {
        return -1;
    }
    const int64_t waited = monotonic_milliseconds() - last_byte_time_;
    return waited >= escape_wait_ ? 0 : static_cast<int>(escape_wait_ - waited);
}

void TerminalKeyboard::begin() {
    if (decoder_) {
        return;
    }
    session_.take_keyboard();
    decoder_.emplace(session_.erase_character(), session_.utf8(), session_.code_page());
    escape_wait_ = escape_wait_from(std::getenv("ESCDELAY"));
}

void TerminalKeyboard::take_bytes(int timeout) {
    uint8_t bytes[256];
    int count = input_.read(bytes, static_cast<int>(sizeof bytes), timeout);
    if (count > 0) {
        decoder_->feed(bytes, count);
        last_byte_time_ = monotonic_milliseconds();
    }
    // Bytes that have just come in restart the clock, so only a silence as long as the whole wait
    // decides the sequence.
    if (decoder_->pending() && monotonic_milliseconds() - last_byte_time_ >= escape_wait_) {
        decoder_->expire();
    }
}

} // namespace tessel
