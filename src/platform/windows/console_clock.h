#pragma once
// The clock: a delay brings the screen up to date, then waits on the console's input, so that
// a window that changes its size meanwhile is drawn again; keys typed stay queued.

#include "platform/clock.h"
#include "platform/windows/console_keyboard.h"
#include "platform/windows/console_session.h"

namespace tessel {

class ConsoleClock : public Clock {
  public:
    ConsoleClock(ConsoleSession& session, ConsoleKeyboard& keyboard)
        : session_(session), keyboard_(keyboard) {}

    void delay(uint16_t milliseconds) override;

  private:
    ConsoleSession& session_;
    ConsoleKeyboard& keyboard_;
};

} // namespace tessel
