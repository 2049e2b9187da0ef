#include "platform/terminal/terminal_session.h"

#include "common/code_pages.h"
#include "platform/terminal/descriptor_writes.h"
#include "platform/terminal/glyphs.h"
#include "platform/terminal/monotonic_clock.h"
#include "platform/terminal/signals.h"
#include "platform/terminal/terminal_size.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/ioctl.h>
#include <unistd.h>

namespace tessel {

namespace {

// How long a busy reader's screen may stay behind.
constexpr int64_t present_interval = 100;

void write_to_terminal(void*, const char* bytes, int count) {
    // A terminal that has gone away is noticed by the next read.
    write_all(STDOUT_FILENO, reinterpret_cast<const uint8_t*>(bytes), count);
}

// The terminal's size; false when it cannot be read.
bool read_size(winsize& size) {
    // Standard input is asked when standard output cannot tell the size.
    return ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 ||
           ::ioctl(STDIN_FILENO, TIOCGWINSZ, &size) == 0;
}

} // namespace

// The traits are settled here, so the check and the later start of full-screen mode work from the
// same ones.
TerminalSession::TerminalSession(ScreenModel& model, const char* program_name)
    : model_(model), program_name_(program_name),
      traits_(traits_from(TerminalEnvironment::of_process())),
      presenter_(model, write_to_terminal, nullptr) {}

bool TerminalSession::check(std::string& why) {
    if (::isatty(STDIN_FILENO) != 1 || ::isatty(STDOUT_FILENO) != 1) {
        why = "standard input and output must be a terminal";
        return false;
    }
    if (traits_.dumb) {
        why = "the terminal type is \"dumb\", which cannot show a screen (set TERM to the "
              "terminal's type)";
        return false;
    }
    winsize size{};
    if (!read_size(size)) {
        why = std::string("cannot read the terminal size: ") + std::strerror(errno);
        return false;
    }
    if (!terminal_size_fits(size.ws_col, size.ws_row, why)) {
        return false;
    }
    model_.use_rows(rows_used(size.ws_row));
    return true;
}

void TerminalSession::take_keyboard() {
    if (keyboard_taken_ || finished_) {
        return;
    }
    std::string why;
    // The handlers and the saved modes must both be in place before raw input starts, so that a
    // signal or a crash from then on finds the modes to put back.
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
    // Taking the keyboard first puts the signal handlers in place before the screen is changed. It
    // returns at once when that has already been done.
    take_keyboard();
    winsize size{};
    if (!read_size(size)) {
        fail(std::string("cannot read the terminal size: ") + std::strerror(errno));
    }
    // The presenter starts before its restore text is asked for, and that text is handed over
    // before the crash screen is marked active.
    presenter_.start(traits_, size.ws_col, size.ws_row);
    signals::prepare_crash_restore(presenter_.crash_restore());
    signals::set_crash_screen_active(true);
}

void TerminalSession::present() {
    if (finished_) {
        return;
    }
#ifdef TESSEL_PRESENT_DELAY_MS
    // A trial build of a slow reader: every frame reaches the terminal late, so that tests
    // which read the screen before a key has shown its effect fail.
    timespec delay{TESSEL_PRESENT_DELAY_MS / 1000, TESSEL_PRESENT_DELAY_MS % 1000 * 1000000L};
    while (::nanosleep(&delay, &delay) != 0 && errno == EINTR) {
    }
#endif
    begin_full_screen();
    presenter_.present();
    last_present_ = monotonic_milliseconds();
}

void TerminalSession::present_if_due() {
    // Unlike `present`, this does not start full-screen mode. A screen drawn 40 ms ago is left
    // alone; one drawn 100 ms ago is drawn again.
    if (presenter_.active() && monotonic_milliseconds() - last_present_ >= present_interval) {
        present();
    }
}

void TerminalSession::serve_signals() {
    signals::Arrivals arrivals = signals::take_arrivals();
    // A stop returns only once the program is continued, so the arrivals are fetched anew to catch
    // what came meanwhile. A resize noted before the stop is carried over, and `continued` is set
    // by hand so that the terminal is taken again in any case.
    if (arrivals.stop_asked && keyboard_taken_ && !finished_) {
        stop_until_continued();
        const bool resized = arrivals.resized;
        arrivals = signals::take_arrivals();
        arrivals.continued = true;
        arrivals.resized = arrivals.resized || resized;
    }
    // Comes before the continue, so that a program about to end does not take the terminal back
    // first.
    if (arrivals.termination != 0) {
        finish();
        signals::die_of(arrivals.termination);
    }
    if (arrivals.continued && keyboard_taken_ && !finished_) {
        // Whoever had the terminal meanwhile may have set it back to line input.
        std::string why;
        if (!raw_mode_.enter(why)) {
            fail(why);
        }
        presenter_.take_again();
        last_present_ = monotonic_milliseconds();
    }
    winsize size{};
    // Comes after the continue, so a resize that happened during a stop is applied to a terminal
    // that is already in raw mode again.
    if (arrivals.resized && presenter_.active() && read_size(size)) {
        presenter_.resize(size.ws_col, size.ws_row);
        last_present_ = monotonic_milliseconds();
    }
}

void TerminalSession::stop_until_continued() {
    // The shell gets its screen and its modes while the reader is stopped.
    if (presenter_.active()) {
        signals::set_crash_screen_active(false);
        // The crash flag is cleared first, so that a crash from here on does not restore a screen
        // that is already being given back.
        presenter_.give_back();
    }
    raw_mode_.restore();
    signals::stop_until_continued();
    if (presenter_.active()) {
        signals::set_crash_screen_active(true);
    }
}

void TerminalSession::end_for_lost_input() {
    int signal_number = signals::termination_signal();
    finish();
    // Dying of the signal shows the parent process the real cause, where a plain exit would only
    // report status 1.
    if (signal_number != 0) {
        signals::die_of(signal_number);
    }
    std::exit(1);
}

void TerminalSession::finish() {
    if (finished_) {
        return;
    }
    // Set before the work, so that a second call, such as the destructor's after an explicit
    // finish, returns at once.
    finished_ = true;
    if (presenter_.active()) {
        signals::set_crash_screen_active(false);
        presenter_.stop();
    }
    // The modes go back only after the presenter has written its last output.
    raw_mode_.restore();
    signals::set_crash_modes(nullptr);
    signals::uninstall();
}

void TerminalSession::scroll_rows(int top, int bottom, bool up, uint8_t blank_attribute) {
    presenter_.scroll_rows(top, bottom, up, blank_attribute);
}

void TerminalSession::write_line_mode(const ShortString& text) {
    char bytes[ShortString::capacity * 4];
    int count = 0;
    for (int i = 0; i < text.length(); ++i) {
        uint8_t byte = text[i];
        if (byte == 7) {
            bytes[count++] = '\a';
        } else if (byte == 10) {
            // A line end whether or not the terminal adds the carriage return itself.
            bytes[count++] = '\r';
            bytes[count++] = '\n';
        } else if (byte == 13) {
            // The line feed that follows ends the line.
        } else if (traits_.utf8) {
            count += encode_utf8(glyph_of(byte, *model_.code_page), bytes + count);
        } else {
            bytes[count++] = ascii_stand_in(byte, *model_.code_page);
        }
    }
    write_all(STDOUT_FILENO, reinterpret_cast<const uint8_t*>(bytes), count);
}

void TerminalSession::ring_bell() {
    presenter_.ring_bell();
}

void TerminalSession::fail(const std::string& why) {
    // Full-screen mode is left first, as a message written to the alternate screen would vanish
    // with it.
    finish();
    std::fprintf(stderr, "%s: %s\n", program_name_, why.c_str());
    std::exit(1);
}

} // namespace tessel
