#pragma once
// What the terminal's terminfo entry says, read before full-screen mode without touching the
// terminal: its colours and the text that takes it out of full-screen mode after a crash.

#include "platform/terminal/colours.h"

#include <string>

namespace tessel {

struct TerminalDescription {
    // Colours the terminal shows (0 when it shows none).
    int colours = 0;
    // Attributes off, cursor shape reset, cursor shown, alternate screen left, a line end.
    std::string crash_restore;
    // The cursor-style request (one parameter) and its reset; empty where there are none.
    std::string cursor_shape;
    std::string cursor_shape_reset;
};

// Reads the entry of $TERM. False with `why` when there is none.
bool read_terminal_description(TerminalDescription& description, std::string& why);

// True when the NO_COLOR environment variable is set to a text that is not empty.
bool no_colour_requested();

// The colours the reader uses on a terminal that shows `colours` colours.
ColourDepth colour_depth_for(int colours, bool no_colour);

// `capability` without its padding delays ("$<5>"), which only a real-time writer could honour.
std::string without_padding(const char* capability);

} // namespace tessel
