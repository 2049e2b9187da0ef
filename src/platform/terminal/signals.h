#pragma once
// The signals the terminal platform answers. Handlers only record what came and write one byte
// to a pipe that the waiting code polls beside the terminal; the work is done there:
//  - SIGTERM, SIGHUP, SIGINT, SIGQUIT: the terminal is restored, then the process dies of the
//    signal;
//  - SIGWINCH: the screen is painted again at the new size;
//  - SIGCONT: the program was stopped and goes on: raw input and full-screen mode are taken
//    again and the screen is painted again;
//  - SIGTSTP: the program is asked to stop (kill -TSTP, a job control shell): the terminal is
//    given back as at the end, the program stops, and goes on as after SIGCONT;
//  - SIGSEGV, SIGBUS, SIGABRT, SIGFPE: the handler itself writes the prepared restore text and
//    the saved terminal modes back (both async-signal-safe), then the signal takes its course;
//  - SIGPIPE, SIGXFSZ: ignored, so that a printer or a named pipe that goes away, or a file
//    that reaches the file size limit, makes the write fail instead of killing the reader.
// One set of handlers serves the process; the state behind them lives in signals.cpp.

#include <csignal>
#include <string>
#include <termios.h>

namespace tessel::signals {

// Installs the handlers and the wake-up pipe (once; later calls only report). A signal that
// was ignored when the program started stays ignored. False with `why` when the pipe cannot
// be made.
bool install(std::string& why);
// Puts back the handlers that were there before `install`.
void uninstall();

// The pipe end to poll for signals (-1 before `install`).
int wake_fd();

struct Arrivals {
    // A termination signal that has come (0: none).
    int termination = 0;
    bool resized = false;
    bool continued = false;
    // SIGTSTP has come: the terminal is to be given back before the program stops.
    bool stop_asked = false;
};
// Empties the pipe and tells what has come since the last call; a termination signal stays
// recorded.
Arrivals take_arrivals();
// Stops the program as SIGTSTP does by default; returns once it is continued. Does nothing
// where SIGTSTP is not ours (it was ignored at start).
void stop_until_continued();
// The termination signal recorded so far (0: none), without emptying the pipe.
int termination_signal();
// Adds the termination signals to `set` (for a wait that lets only them through).
void add_termination_signals(sigset_t& set);

// What the crash handler restores: `text` goes to standard output while full-screen mode is on,
// and `modes` back to the terminal once saved.
void prepare_crash_restore(const std::string& text);
void set_crash_screen_active(bool active);
void set_crash_modes(const termios* modes);

// Dies of `signal_number` with its default action (exits with 128 + the number if it does not).
[[noreturn]] void die_of(int signal_number);

} // namespace tessel::signals
