#include "platform/terminal/terminal_session.h"

#include "common/cp437.h"
#include "platform/terminal/curses_api.h"
#include "platform/terminal/descriptor_writes.h"
#include "platform/terminal/glyphs.h"
#include "platform/terminal/monotonic_clock.h"
#include "platform/terminal/signals.h"
#include "platform/terminal/terminal_size.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/ioctl.h>
#include <unistd.h>

namespace tessel {

namespace {

// How long a busy reader's screen may stay behind.
constexpr int64_t present_interval = 100;

} // namespace

bool TerminalSession::check(std::string& why) {
    if (::isatty(STDIN_FILENO) != 1 || ::isatty(STDOUT_FILENO) != 1) {
        why = "standard input and output must be a terminal";
        return false;
    }
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 &&
        ::ioctl(STDIN_FILENO, TIOCGWINSZ, &size) != 0) {
        why = std::string("cannot read the terminal size: ") + std::strerror(errno);
        return false;
    }
    if (!terminal_size_fits(size.ws_col, size.ws_row, why) || !describe(why)) {
        return false;
    }
    model_.use_rows(rows_used(size.ws_row));
    return true;
}

bool TerminalSession::colour_screen() {
    std::string why;
    return describe(why) &&
           colour_depth_for(description_.colours, no_colour_requested()) != ColourDepth::monochrome;
}

bool TerminalSession::describe(std::string& why) {
    if (!described_) {
        described_ = true;
        // The character set is all the reader takes from the locale.
        std::setlocale(LC_CTYPE, "");
        utf8_ = locale_is_utf8();
        description_known_ = read_terminal_description(description_, description_error_);
    }
    if (!description_known_) {
        why = description_error_;
    }
    return description_known_;
}

void TerminalSession::take_keyboard() {
    if (keyboard_taken_ || finished_) {
        return;
    }
    std::string why;
    if (!signals::install(why) || !raw_mode_.save(why)) {
        fail(why);
    }
    keyboard_taken_ = true;
    signals::set_crash_modes(&raw_mode_.saved_modes());
    if (!raw_mode_.enter(why)) {
        fail(why);
    }
}

void TerminalSession::begin_full_screen() {
    if (presenter_.active() || finished_) {
        return;
    }
    // The handlers come first, so that curses leaves these signals to us.
    take_keyboard();
    std::string why;
    if (!describe(why)) {
        fail(why);
    }
    signals::prepare_crash_restore(description_.crash_restore);
    ColourDepth depth = colour_depth_for(description_.colours, no_colour_requested());
    if (!presenter_.start(depth, utf8_, description_.cursor_shape, description_.cursor_shape_reset,
                          why)) {
        fail(why);
    }
    signals::set_crash_screen_active(true);
    // Raw input over the modes curses has set, and kept by curses as its own.
    if (!raw_mode_.enter(why)) {
        fail(why);
    }
    def_prog_mode();
}

void TerminalSession::present() {
    if (finished_) {
        return;
    }
    begin_full_screen();
    presenter_.present();
    last_present_ = monotonic_milliseconds();
}

void TerminalSession::present_if_due() {
    if (presenter_.active() && monotonic_milliseconds() - last_present_ >= present_interval) {
        present();
    }
}

void TerminalSession::serve_signals() {
    signals::Arrivals arrivals = signals::take_arrivals();
    if (arrivals.termination != 0) {
        finish();
        signals::die_of(arrivals.termination);
    }
    if (arrivals.resized) {
        presenter_.resize();
        last_present_ = monotonic_milliseconds();
    }
}

void TerminalSession::end_for_lost_input() {
    int signal_number = signals::termination_signal();
    finish();
    if (signal_number != 0) {
        signals::die_of(signal_number);
    }
    std::exit(1);
}

void TerminalSession::finish() {
    if (finished_) {
        return;
    }
    finished_ = true;
    if (presenter_.active()) {
        signals::set_crash_screen_active(false);
        presenter_.stop();
    }
    raw_mode_.restore();
    signals::set_crash_modes(nullptr);
    signals::uninstall();
}

void TerminalSession::scroll_rows(int top, int bottom, bool up, uint8_t blank_attribute) {
    presenter_.scroll_rows(top, bottom, up, blank_attribute);
}

void TerminalSession::write_line_mode(const ShortString& text) {
    std::string why;
    describe(why);
    char bytes[ShortString::capacity * 4];
    int count = 0;
    for (int i = 0; i < text.length(); ++i) {
        uint8_t byte = text[i];
        if (byte == 7) {
            bytes[count++] = '\a';
        } else if (byte == 10) {
            bytes[count++] = '\n';
        } else if (byte == 13) {
            // The line feed that follows ends the line.
        } else if (utf8_) {
            count += encode_utf8(glyph_of(byte), bytes + count);
        } else {
            bytes[count++] = ascii_stand_in(byte);
        }
    }
    write_all(STDOUT_FILENO, reinterpret_cast<const uint8_t*>(bytes), count);
}

void TerminalSession::ring_bell() {
    presenter_.ring_bell();
}

void TerminalSession::fail(const std::string& why) {
    finish();
    std::fprintf(stderr, "tessel-reader: %s\n", why.c_str());
    std::exit(1);
}

} // namespace tessel
