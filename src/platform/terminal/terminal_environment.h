#pragma once
// What the reader takes from the environment about the terminal, read from the variables alone
// (no terminal database, no locale data): whether it can show the reader at all, UTF-8 or
// ASCII, its colours, whether an erase fills with the current background, and whether it
// takes a cursor shape.

#include "platform/terminal/colours.h"

namespace tessel {

// The variables the decisions are made from; null where a variable is not set.
struct TerminalEnvironment {
    const char* term = nullptr;
    const char* lc_all = nullptr;
    const char* lc_ctype = nullptr;
    const char* lang = nullptr;
    const char* no_color = nullptr;
    const char* sty = nullptr;

    // The process's own environment.
    static TerminalEnvironment of_process();
};

struct TerminalTraits {
    // TERM=dumb: a terminal that cannot move the cursor; the reader refuses it.
    bool dumb = false;
    bool utf8 = false;
    ColourDepth depth = ColourDepth::sixteen;
    // Erased cells take the current background colour, so that blanks need not be written.
    bool erase_fills = true;
    // The terminal takes the cursor-style request (DECSCUSR).
    bool cursor_shape = true;
};

// The rules:
//  - UTF-8 when the first of LC_ALL, LC_CTYPE, LANG that is set names UTF-8 ("UTF-8" or
//    "utf8", any case);
//  - monochrome when NO_COLOR is set, or TERM ends in "-m" or "-mono", or is vt100, vt102 or
//    vt220; eight colours (bright foregrounds through bold) for TERM=linux; sixteen otherwise;
//  - blanks written instead of erased inside GNU screen (STY set) and in terminals whose type
//    names a multiplexer (screen..., tmux...);
//  - TERM unset or empty is an xterm-compatible terminal.
TerminalTraits traits_from(const TerminalEnvironment& environment);

} // namespace tessel
