/*
 * Works by pure calculation, with no state kept between calls. The attribute byte is split into
 * its two nibbles, bit 7 is settled as blink or brightness, and the depth then decides between
 * flags alone and ANSI numbers.
 */
#include "platform/terminal/colours.h"

namespace tessel {

int ansi_colour(int pc_colour) {
    // PC order is blue, green, cyan, red, ...; ANSI order is red, green, yellow, blue, ...
    static constexpr int dark_ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    // Bit 3, the brightness, passes through unchanged: PC 9 gives 4 + 8 = 12.
    return dark_ansi[pc_colour & 7] + (pc_colour & 8);
}

namespace {

CellLook monochrome_look(int foreground, int background) {
    CellLook look;
    look.bold = foreground >= 8;
    if (background != 0) {
        look.reverse = true;
    } else if ((foreground & 7) == 1) {
        look.underline = true;
    }
    return look;
}

} // namespace

CellLook look_of(uint8_t attribute, ColourDepth depth, bool bright_background) {
    int foreground = attribute & 0x0F;
    int background = attribute >> 4;
    bool blink = false;
    if (!bright_background) {
        blink = (background & 8) != 0;
        background &= 7;
    }
    CellLook look;
    if (depth == ColourDepth::monochrome) {
        look = monochrome_look(foreground, background);
    } else {
        if (depth == ColourDepth::eight) {
            // Bold is read before the mask drops bit 3: 12 becomes bold plus 4.
            look.bold = foreground >= 8;
            foreground &= 7;
            background &= 7;
        }
        look.foreground = ansi_colour(foreground);
        look.background = ansi_colour(background);
    }
    look.blink = blink;
    return look;
}

} // namespace tessel
