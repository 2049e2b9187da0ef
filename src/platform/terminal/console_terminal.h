#pragma once
// What the console needs from the terminal beneath it; the terminal session gives it, and
// tests give a stand-in.

#include "common/short_string.h"

#include <cstdint>

namespace tessel {

class ConsoleTerminal {
  public:
    virtual ~ConsoleTerminal() = default;
    virtual bool full_screen() const = 0;
    // Starts full-screen mode now (text written from here on belongs to the screen).
    virtual void begin_full_screen() = 0;
    // Called before rows `top`..`bottom` (1-based) of the screen buffer move one row up or down;
    // the row that comes in is blank in `blank_attribute`.
    virtual void scroll_rows(int top, int bottom, bool up, uint8_t blank_attribute) = 0;
    // Before full-screen mode: the text goes to standard output on the ordinary screen.
    virtual void write_line_mode(const ShortString& text) = 0;
    virtual void ring_bell() = 0;
};

} // namespace tessel
