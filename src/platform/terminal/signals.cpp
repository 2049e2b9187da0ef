#include "platform/terminal/signals.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace tessel::signals {

namespace {

// The state the handlers see. It is process-wide by nature: there is one set of handlers.
constexpr int termination_signals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr int crash_signals[] = {SIGSEGV, SIGBUS, SIGABRT, SIGFPE};
// A write that cannot be done is reported by the write itself, never by these.
constexpr int ignored_signals[] = {SIGPIPE, SIGXFSZ};
// The reader's own: a resize, a continue after a stop, and a stop asked for.
constexpr int own_signals[] = {SIGWINCH, SIGCONT, SIGTSTP};
constexpr int handled_count =
    static_cast<int>(std::size(termination_signals) + std::size(crash_signals) +
                     std::size(ignored_signals) + std::size(own_signals));
constexpr int most_crash_text = 256;

struct HandlerState {
    bool installed = false;
    // -1 stands for no pipe, before install and again after uninstall; take_arrivals then skips
    // the reading.
    int pipe_read = -1;
    int pipe_write = -1;
    volatile sig_atomic_t termination = 0;
    volatile sig_atomic_t resized = 0;
    volatile sig_atomic_t continued = 0;
    volatile sig_atomic_t stop_asked = 0;
    volatile sig_atomic_t screen_active = 0;
    volatile sig_atomic_t modes_saved = 0;
    termios modes{};
    char crash_text[most_crash_text] = {};
    int crash_text_length = 0;
    // signal_numbers[i] and previous[i] belong together for i below previous_count. Only signals
    // really taken are entered, so uninstall leaves the others alone.
    int signal_numbers[handled_count] = {};
    struct sigaction previous[handled_count] = {};
    int previous_count = 0;
    // The crash handler runs here, so that it also runs when the stack has overflowed.
    alignas(16) char alternate_stack[64 * 1024] = {};
};

HandlerState state;

void wake() {
    // The handler may interrupt code between a failed call and its look at errno, and the write
    // below can change errno.
    int saved_errno = errno;
    char byte = 1;
    // A full pipe is awake already.
    [[maybe_unused]] ssize_t written = ::write(state.pipe_write, &byte, 1);
    errno = saved_errno;
}

void on_termination(int signal_number) {
    // A later termination signal replaces an earlier one: SIGHUP followed by SIGTERM is reported
    // as SIGTERM.
    state.termination = signal_number;
    wake();
}

void on_resize(int) {
    state.resized = 1;
    wake();
}

void on_continue(int) {
    state.continued = 1;
    wake();
}

void on_stop(int) {
    state.stop_asked = 1;
    wake();
}

void on_crash(int signal_number) {
    // Outside full-screen mode the restore text is not written, so ordinary output gets no stray
    // control sequences.
    if (state.screen_active && state.crash_text_length > 0) {
        [[maybe_unused]] ssize_t written =
            ::write(STDOUT_FILENO, state.crash_text, static_cast<size_t>(state.crash_text_length));
    }
    if (state.modes_saved) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &state.modes);
    }
    // The default action must be back before the raise, or the signal would enter this handler
    // again instead of ending the process.
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    ::sigaction(signal_number, &default_action, nullptr);
    // Taken when the handler returns (or at once for a fault, when its instruction runs again).
    ::raise(signal_number);
}

// Installs `handler` for `signal_number` unless the signal was ignored at start.
void take_signal(int signal_number, void (*handler)(int), int flags) {
    struct sigaction previous {};
    if (state.previous_count >= handled_count) {
        return; // every handled signal has its place; none is taken twice
    }
    if (::sigaction(signal_number, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) {
        return;
    }
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    if (::sigaction(signal_number, &action, nullptr) == 0) {
        state.signal_numbers[state.previous_count] = signal_number;
        state.previous[state.previous_count] = previous;
        ++state.previous_count;
    }
}

} // namespace

bool install(std::string& why) {
    if (state.installed) {
        return true;
    }
    int ends[2];
    // O_NONBLOCK keeps a handler from hanging on a full pipe and lets the emptying loop in
    // take_arrivals end. O_CLOEXEC closes both ends in a program started by exec.
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        why = std::string("cannot make the signal pipe: ") + std::strerror(errno);
        return false;
    }
    state.pipe_read = ends[0];
    state.pipe_write = ends[1];
    stack_t stack{};
    stack.ss_sp = state.alternate_stack;
    stack.ss_size = sizeof state.alternate_stack;
    // Without the alternate stack the crash handlers are still installed, but run on the ordinary
    // one.
    bool own_stack = ::sigaltstack(&stack, nullptr) == 0;
    for (int signal_number : termination_signals) {
        take_signal(signal_number, on_termination, SA_RESTART);
    }
    // SA_RESTART lets interrupted calls that can be restarted go on; the waiting code is woken by
    // the byte in the pipe.
    take_signal(SIGWINCH, on_resize, SA_RESTART);
    take_signal(SIGCONT, on_continue, SA_RESTART);
    take_signal(SIGTSTP, on_stop, SA_RESTART);
    for (int signal_number : crash_signals) {
        take_signal(signal_number, on_crash, own_stack ? SA_ONSTACK : 0);
    }
    for (int signal_number : ignored_signals) {
        take_signal(signal_number, SIG_IGN, 0);
    }
    state.installed = true;
    return true;
}

void uninstall() {
    if (!state.installed) {
        return;
    }
    // Handlers go first: one that ran after the close would write to a descriptor that is closed
    // or already used for something else.
    for (int i = 0; i < state.previous_count; ++i) {
        ::sigaction(state.signal_numbers[i], &state.previous[i], nullptr);
    }
    state.previous_count = 0;
    state.screen_active = 0;
    state.modes_saved = 0;
    ::close(state.pipe_read);
    ::close(state.pipe_write);
    state.pipe_read = -1;
    state.pipe_write = -1;
    state.installed = false;
}

int wake_fd() {
    return state.pipe_read;
}

Arrivals take_arrivals() {
    Arrivals arrivals;
    if (state.pipe_read >= 0) {
        // Many signals may have left many bytes, so reading goes on until the pipe has none. The
        // bytes carry no meaning; the flags tell what came.
        char bytes[64];
        while (::read(state.pipe_read, bytes, sizeof bytes) > 0) {
        }
    }
    // After the pipe is empty: a signal coming now leaves its byte for the next wake-up.
    if (state.resized) {
        state.resized = 0;
        arrivals.resized = true;
    }
    if (state.continued) {
        state.continued = 0;
        arrivals.continued = true;
    }
    if (state.stop_asked) {
        state.stop_asked = 0;
        arrivals.stop_asked = true;
    }
    // Copied but not cleared, so each later call reports the termination signal again.
    arrivals.termination = state.termination;
    return arrivals;
}

void stop_until_continued() {
    struct sigaction own {};
    // Asks for the action in force, which is also what is put back after the stop.
    if (::sigaction(SIGTSTP, nullptr, &own) != 0 || own.sa_handler != on_stop) {
        return;
    }
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    ::sigaction(SIGTSTP, &default_action, nullptr);
    // While blocked, a raised SIGTSTP would only stay pending and the process would run on.
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    // The process stops here and goes on when continued.
    ::raise(SIGTSTP);
    ::sigaction(SIGTSTP, &own, nullptr);
}

int termination_signal() {
    return state.termination;
}

void add_termination_signals(sigset_t& set) {
    for (int signal_number : termination_signals) {
        sigaddset(&set, signal_number);
    }
}

void prepare_crash_restore(const std::string& text) {
    int length = static_cast<int>(text.size());
    // A text of 256 bytes still fits; one of 257 gives length 0, and on_crash then writes no text.
    if (length > most_crash_text) {
        length = 0; // rather nothing than a cut sequence
    }
    state.crash_text_length = 0;
    std::memcpy(state.crash_text, text.data(), static_cast<size_t>(length));
    state.crash_text_length = length;
}

void set_crash_screen_active(bool active) {
    state.screen_active = active ? 1 : 0;
}

// A null pointer withdraws the modes, so that a crash leaves the terminal's modes alone.
void set_crash_modes(const termios* modes) {
    state.modes_saved = 0;
    if (modes != nullptr) {
        state.modes = *modes;
        state.modes_saved = 1;
    }
}

void die_of(int signal_number) {
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    ::sigaction(signal_number, &default_action, nullptr);
    // A blocked signal would stay pending and the raise would return. If the process survives it
    // all the same, the exit status tells the signal: 143 for SIGTERM, which is 15.
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal_number);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal_number);
    ::_exit(128 + signal_number);
}

} // namespace tessel::signals
