#pragma once
// The clock: a delay brings the screen up to date, then sleeps; signals and resizes are served
// meanwhile, and keys typed stay queued in the terminal.

#include "platform/clock.h"
#include "platform/terminal/terminal_input.h"
#include "platform/terminal/terminal_session.h"

namespace tessel {

class TerminalClock : public Clock {
  public:
    TerminalClock(TerminalSession& session, TerminalInput& input)
        : session_(session), input_(input) {}

    void delay(uint16_t milliseconds) override;

  private:
    TerminalSession& session_;
    TerminalInput& input_;
};

} // namespace tessel
