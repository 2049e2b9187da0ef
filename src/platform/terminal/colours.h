#pragma once
// How an attribute byte looks on the terminal: PC colours as ANSI colours, bit 7 as a bright
// background or as blink, and a plain mapping for terminals without colour.

#include <cstdint>

namespace tessel {

enum class ColourDepth : uint8_t {
    monochrome, // no colour (fewer than 8 colours, or NO_COLOR)
    eight,      // ANSI 0..7: bright foregrounds become bold, bright backgrounds their dark twins
    sixteen,    // ANSI 0..15
};

struct CellLook {
    // ANSI colour numbers 0..15; -1 on a monochrome terminal (its own colours).
    int foreground = -1;
    int background = -1;
    bool bold = false;
    bool blink = false;
    bool underline = false;
    bool reverse = false;
    friend bool operator==(const CellLook&, const CellLook&) = default;
};

// The ANSI colour that PC colour 0..15 shows as (PC blue 1 is ANSI blue 4, and so on).
int ansi_colour(int pc_colour);

// The look of attribute byte `attribute` (foreground in the low nibble, background in the high
// one). Monochrome: any background but black shows as reverse video, foreground 1 (or 9) on
// black as underline (the monochrome adapter's underline), a bright foreground as bold.
CellLook look_of(uint8_t attribute, ColourDepth depth, bool bright_background);

} // namespace tessel
