#pragma once
// Waiting on the terminal: poll on standard input and on the signal pipe, so that a wait takes
// no processor time, wakes for nothing but input and signals, and serves the signals at once.

#include "platform/terminal/terminal_session.h"

#include <cstdint>

namespace tessel {

class TerminalInput {
  public:
    explicit TerminalInput(TerminalSession& session) : session_(session) {}

    // Reads what the terminal has sent (at most `most` bytes), waiting up to `timeout` ms for
    // the first (-1: as long as it takes). Returns the count, 0 when the time ran out. At the
    // end of input, or when the terminal is gone, the program ends (see the session).
    int read(uint8_t* bytes, int most, int timeout);
    // Waits for a signal without reading the terminal (keys typed meanwhile stay queued), and
    // serves it; the end of the terminal ends the program as in `read`.
    void wait_for_signal();
    // Sleeps `milliseconds` without reading the terminal: keys typed meanwhile stay queued.
    void sleep(int milliseconds);

  private:
    TerminalSession& session_;
};

} // namespace tessel
