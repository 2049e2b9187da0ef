/*
 * Serves signals first, then presents the screen, and sleeps last.
 */
#include "platform/terminal/terminal_clock.h"

namespace tessel {

void TerminalClock::delay(uint16_t milliseconds) {
    session_.serve_signals();
    session_.present();
    input_.sleep(milliseconds);
}

} // namespace tessel
