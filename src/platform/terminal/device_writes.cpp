#include "platform/terminal/device_writes.h"

#include "platform/terminal/signals.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <poll.h>
#include <unistd.h>

namespace tessel {

namespace {

// How long to wait before trying again a device that says it can take bytes but then does
// not (a parallel port answers every poll with "ready").
constexpr long retry_pause_nanoseconds = 20L * 1000 * 1000;

enum class Wait { done, room_reported, give_up };

// Waits until `fd` may take bytes, or only for the retry pause when `pause_only`; with `keys`,
// also until the terminal sends something or a key sequence must be decided. Only the
// termination signals are let through the wait (no signal can slip in between the test of the
// recorded signal and the wait); a resize is left for the key loop.
Wait wait_for_room(int fd, bool pause_only, const KeyWatch* keys) {
    sigset_t termination;
    sigemptyset(&termination);
    signals::add_termination_signals(termination);
    sigset_t before;
    ::pthread_sigmask(SIG_BLOCK, &termination, &before);
    Wait result = Wait::done;
    if (signals::termination_signal() != 0) {
        result = Wait::give_up;
    } else {
        // The terminal is watched for its hang-up (no events asked for), and the keyboard for
        // its input.
        const bool terminal = ::isatty(STDIN_FILENO) == 1;
        pollfd watched[3] = {{fd, POLLOUT, 0}, {-1, 0, 0}, {-1, POLLIN, 0}};
        if (terminal) {
            watched[1].fd = STDIN_FILENO;
        }
        long wait_milliseconds = pause_only ? retry_pause_nanoseconds / 1000000 : -1;
        if (keys != nullptr) {
            watched[2].fd = keys->descriptor;
            const int decide = keys->milliseconds_to_decide ? keys->milliseconds_to_decide() : -1;
            if (decide >= 0 && (wait_milliseconds < 0 || decide < wait_milliseconds)) {
                wait_milliseconds = decide;
            }
        }
        if (pause_only) {
            watched[0].fd = -1; // ignored by poll: only the pause is waited
        }
        const timespec pause{wait_milliseconds / 1000, (wait_milliseconds % 1000) * 1000000};
        int ready = ::ppoll(watched, 3, wait_milliseconds < 0 ? nullptr : &pause, &before);
        if (ready < 0 && errno != EINTR) {
            result = Wait::give_up;
        } else if (terminal && (watched[1].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
            result = Wait::give_up;
        } else if (!pause_only && (watched[0].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
            result = Wait::room_reported;
        }
    }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (signals::termination_signal() != 0) {
        result = Wait::give_up;
    }
    return result;
}

} // namespace

bool write_waiting(int fd, const uint8_t* bytes, int count,
                   const std::function<void()>& before_wait, const KeyWatch* keys) {
    bool waited = false;
    // Set when the device has said it can take bytes and then did not take any: from then on
    // until it takes some, only the retry pause is waited.
    bool pause_only = false;
    while (count > 0) {
        ssize_t written = ::write(fd, bytes, static_cast<size_t>(count));
        if (written > 0) {
            bytes += written;
            count -= static_cast<int>(written);
            pause_only = false;
            continue;
        }
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
            return false;
        }
        if (!waited && before_wait) {
            before_wait();
        }
        waited = true;
        // Esc ends the print job: the job's own keyboard test reads it after this write.
        if (keys != nullptr && keys->escape_typed && keys->escape_typed()) {
            return false;
        }
        Wait wait = wait_for_room(fd, pause_only, keys);
        if (wait == Wait::give_up) {
            return false;
        }
        pause_only = pause_only || wait == Wait::room_reported;
    }
    return true;
}

} // namespace tessel
