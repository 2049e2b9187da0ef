/*
 * Derives raw modes with a pure function and applies them to standard input. save must come before
 * the first enter, because enter itself keeps no copy of what it replaces and restore does nothing
 * without one.
 */
#include "platform/terminal/raw_mode.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace tessel {

termios raw_modes_from(const termios& modes) {
    termios raw = modes;
    // With ICRNL and IGNCR off, Enter arrives as a carriage return, byte 13.
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                          ICRNL | IXON | IXOFF);
    // Without ISIG, Ctrl+C arrives as byte 3 and raises no signal.
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // A line feed moves down only: the cursor's column is the reader's to say.
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    // CSIZE is a mask over a field of several bits, so it is cleared before CS8 is put in.
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    return raw;
}

bool RawMode::save(std::string& why) {
    // A second call must not read again: after enter it would save the raw modes as the ones to
    // restore.
    if (saved_) {
        return true;
    }
    if (::tcgetattr(STDIN_FILENO, &saved_modes_) != 0) {
        why = std::string("cannot read the terminal modes: ") + std::strerror(errno);
        return false;
    }
    saved_ = true;
    return true;
}

bool RawMode::enter(std::string& why) {
    termios current{};
    if (::tcgetattr(STDIN_FILENO, &current) != 0) {
        why = std::string("cannot read the terminal modes: ") + std::strerror(errno);
        return false;
    }
    termios raw = raw_modes_from(current);
    if (::tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) {
        why = std::string("cannot set the terminal modes: ") + std::strerror(errno);
        return false;
    }
    return true;
}

void RawMode::restore() {
    if (saved_) {
        // A terminal that has gone away cannot take them; nothing more can be done then.
        ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_modes_);
    }
}

unsigned char RawMode::erase_character() const {
    unsigned char erase = saved_ ? saved_modes_.c_cc[VERASE] : 127;
    return erase == 8 ? 8 : 127;
}

} // namespace tessel
