// How attribute bytes look on 16-colour, 8-colour and monochrome terminals.

#include "platform/terminal/colours.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

TEST(TerminalColours, PcColoursInAnsiOrder) {
    const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int pc = 0; pc < 16; ++pc) {
        EXPECT_EQ(ansi_colour(pc), expected[pc]) << "PC colour " << pc;
    }
}

struct LookCase {
    uint8_t attribute;
    ColourDepth depth;
    bool bright_background;
    CellLook look;
};

constexpr auto sixteen = ColourDepth::sixteen;
constexpr auto eight = ColourDepth::eight;
constexpr auto mono = ColourDepth::monochrome;

// {foreground, background, bold, blink, underline, reverse}
const LookCase look_cases[] = {
    // Light grey on black; yellow on blue (ANSI bright yellow 11 on blue 4).
    {0x07, sixteen, true, {7, 0, false, false, false, false}},
    {0x1E, sixteen, true, {11, 4, false, false, false, false}},
    // Black on white with bright backgrounds: ANSI 15; with blink instead: light grey, blinking.
    {0xF0, sixteen, true, {0, 15, false, false, false, false}},
    {0xF0, sixteen, false, {0, 7, false, true, false, false}},
    {0x9C, sixteen, false, {9, 4, false, true, false, false}},
    // Eight colours: a bright foreground is bold on its dark twin; a bright background is its
    // dark twin, and blinks only where bright backgrounds are off.
    {0x1E, eight, true, {3, 4, true, false, false, false}},
    {0xF0, eight, true, {0, 7, false, false, false, false}},
    {0xCF, eight, false, {7, 1, true, true, false, false}},
    // Monochrome: normal, bold, underline (1 on black), reverse for any background but black.
    {0x07, mono, false, {-1, -1, false, false, false, false}},
    {0x0F, mono, false, {-1, -1, true, false, false, false}},
    {0x01, mono, false, {-1, -1, false, false, true, false}},
    {0x09, mono, false, {-1, -1, true, false, true, false}},
    {0x70, mono, false, {-1, -1, false, false, false, true}},
    {0x1E, mono, false, {-1, -1, true, false, false, true}},
    {0x71, mono, false, {-1, -1, false, false, false, true}},
    {0xF0, mono, false, {-1, -1, false, true, false, true}},
    {0x80, mono, false, {-1, -1, false, true, false, false}},
};

TEST(TerminalColours, LookOfAttribute) {
    for (const LookCase& c : look_cases) {
        CellLook look = look_of(c.attribute, c.depth, c.bright_background);
        EXPECT_EQ(look, c.look) << "attribute " << std::hex << int(c.attribute) << " depth "
                                << int(c.depth) << " bright " << c.bright_background << ": got fg "
                                << std::dec << look.foreground << " bg " << look.background
                                << " bold " << look.bold << " blink " << look.blink << " underline "
                                << look.underline << " reverse " << look.reverse;
    }
}

} // namespace
} // namespace tessel
