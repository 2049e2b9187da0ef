#pragma once
// The terminal's input modes: the modes found at start are saved once, the reader's raw mode
// (no line editing, no echo, no signal keys, no flow control, 8-bit, one byte at a time, and
// output sent as written) is set over whatever is current, and the saved modes go back at the
// end.

#include <string>
#include <termios.h>

namespace tessel {

class RawMode {
  public:
    // Saves the modes of standard input the first time; false with `why` when they cannot be
    // read.
    bool save(std::string& why);
    // Sets raw mode over the current modes (so that what full-screen mode has set stays).
    bool enter(std::string& why);
    // Puts the saved modes back (nothing when none were saved).
    void restore();

    bool saved() const { return saved_; }
    const termios& saved_modes() const { return saved_modes_; }
    // The erase character of the saved modes when it is 8 or 127, else 127.
    unsigned char erase_character() const;

  private:
    bool saved_ = false;
    termios saved_modes_{};
};

// `modes` with raw input: the pure part of `enter`.
termios raw_modes_from(const termios& modes);

} // namespace tessel
