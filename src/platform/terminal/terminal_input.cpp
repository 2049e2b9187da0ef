/*
 * Blocks in poll until input, a signal or a deadline comes, and has the session serve signals
 * before the wait goes on. The three waits differ in how they treat the terminal: one reads its
 * bytes, one watches only for its end, and one leaves it out. A negative wake descriptor is left
 * out of the poll.
 */
#include "platform/terminal/terminal_input.h"

#include "platform/terminal/monotonic_clock.h"
#include "platform/terminal/signals.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace tessel {

namespace {

// Milliseconds left until `deadline` (-1 for none) in the form poll takes.
int time_left(int64_t deadline) {
    if (deadline < 0) {
        return -1;
    }
    int64_t left = deadline - monotonic_milliseconds();
    // A deadline already passed gives 0, so that poll looks once without blocking; a negative
    // number would make it wait without end.
    return left > 0 ? static_cast<int>(left) : 0;
}

} // namespace

int TerminalInput::read(uint8_t* bytes, int most, int timeout) {
    // The deadline is fixed once, so that signals do not stretch the timeout: with 100 ms asked
    // and a signal after 30, the next poll waits about 70.
    const int64_t deadline = timeout < 0 ? -1 : monotonic_milliseconds() + timeout;
    for (;;) {
        pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {signals::wake_fd(), POLLIN, 0}};
        const int count = watched[1].fd >= 0 ? 2 : 1;
        const int wait = time_left(deadline);
        int ready = ::poll(watched, static_cast<nfds_t>(count), wait);
        if (ready < 0) {
            // A poll broken off by a signal is no failure: the signal is served and the wait
            // resumes with the time left.
            if (errno != EINTR && errno != EAGAIN) {
                session_.end_for_lost_input();
            }
            session_.serve_signals();
            continue;
        }
        if (count == 2 && watched[1].revents != 0) {
            session_.serve_signals();
        }
        // Waiting bytes are read before a hang-up is considered, so keys sent just before the
        // terminal went away still arrive.
        if ((watched[0].revents & POLLIN) != 0) {
            ssize_t got = ::read(STDIN_FILENO, bytes, static_cast<size_t>(most));
            if (got > 0) {
                return static_cast<int>(got);
            }
            if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
                session_.end_for_lost_input();
            }
        } else if ((watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
            session_.end_for_lost_input();
        }
        // A wait of 0 means the poll above was already the last look; the second test covers a
        // deadline that passed during this turn.
        if (wait == 0 || (deadline >= 0 && time_left(deadline) == 0)) {
            return 0;
        }
    }
}

void TerminalInput::wait_for_signal() {
    // The terminal is watched only for its end: no input is asked for.
    pollfd watched[2] = {{STDIN_FILENO, 0, 0}, {signals::wake_fd(), POLLIN, 0}};
    int ready = ::poll(watched, watched[1].fd >= 0 ? 2 : 1, -1);
    if (ready < 0 && errno != EINTR && errno != EAGAIN) {
        session_.end_for_lost_input();
    }
    if ((watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
        session_.end_for_lost_input();
    }
    session_.serve_signals();
}

void TerminalInput::sleep(int milliseconds) {
    const int64_t deadline = monotonic_milliseconds() + milliseconds;
    for (;;) {
        const int wait = time_left(deadline);
        if (wait == 0) {
            return;
        }
        pollfd watched = {signals::wake_fd(), POLLIN, 0};
        // With no wake descriptor this is a plain timed sleep. Any result but a timeout may mean a
        // signal, so it is served and the rest slept.
        int ready = ::poll(&watched, watched.fd >= 0 ? 1 : 0, wait);
        if (ready != 0) {
            session_.serve_signals();
        }
    }
}

} // namespace tessel
