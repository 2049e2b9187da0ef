// What goes to the terminal for curses' output: the attribute reset at the end of an update
// held back until an update needs it.

#include "platform/terminal/update_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessel {
namespace {

// xterm's texts: colours to the terminal's own, then all attributes off.
const std::string reset = "\x1b[39;49m\x1b(B\x1b[m";

// Two updates in a row: the first ends with curses' reset; what the terminal gets for the
// second.
struct NextUpdateCase {
    const char* what;
    std::string second;
    std::string expected;
};

TEST(UpdateOutput, TheResetIsSentOnlyWhereTheNextUpdateNeedsIt) {
    const std::vector<NextUpdateCase> cases = {
        {"both colours set before drawing", "\x1b[2;3H\x1b[97m\x1b[104mtext" + reset,
         "\x1b[2;3H\x1b[97;104mtext"},
        {"a full reset of its own", "\x1b[5d\x1b[mtext" + reset, "\x1b[5d\x1b[mtext"},
        {"drawing before any colour", "\x1b[2;3Htext" + reset, reset + "\x1b[2;3Htext"},
        {"one colour only, then drawing", "\x1b[97mtext" + reset, reset + "\x1b[97mtext"},
        {"erasing before any colour", "\x1b[K" + reset, reset + "\x1b[K"},
        {"scrolling before any colour", "\x1b[2;24r\x1b[24H\n\x1b[97m\x1b[104mx" + reset,
         reset + "\x1b[2;24r\x1b[24H\n\x1b[97;104mx"},
        {"a saved cursor (which keeps the attributes)",
         "\x1b"
         "7\x1b[97m\x1b[104mx" +
             reset,
         reset + "\x1b"
                 "7\x1b[97;104mx"},
        {"extended colours", "\x1b[38;5;12m\x1b[48;5;4mx" + reset, "\x1b[38;5;12;48;5;4mx"},
    };
    for (const NextUpdateCase& c : cases) {
        UpdateOutput output;
        output.set_resets("\x1b[39;49m", "\x1b(B\x1b[m");
        std::string first;
        output.take_update("\x1b[25;79H\x1b[30m\x1b[47m8" + reset, 25, 80, first);
        EXPECT_EQ(first, "\x1b[25;79H\x1b[30;47m8") << c.what;
        EXPECT_TRUE(output.holding()) << c.what;
        std::string second;
        output.take_update(c.second, 25, 80, second);
        EXPECT_EQ(second, c.expected) << c.what;
    }
}

TEST(UpdateOutput, AResetAfterOtherAttributesIsNotHeld) {
    UpdateOutput output;
    output.set_resets("\x1b[39;49m", "\x1b(B\x1b[m");
    std::string out;
    // Bold stays on until the reset: the next update, setting colours alone, would keep it.
    output.take_update("\x1b[1m\x1b[97m\x1b[104mx" + reset, 25, 80, out);
    EXPECT_EQ(out, "\x1b[1;97;104mx" + reset);
    EXPECT_FALSE(output.holding());
    // Turned off again before the end: held.
    out.clear();
    output.take_update("\x1b[1mx\x1b[22m\x1b[97m\x1b[104my" + reset, 25, 80, out);
    EXPECT_TRUE(output.holding());
}

TEST(UpdateOutput, AnUpdateThatOnlyMovesKeepsTheResetHeldUntilReleased) {
    UpdateOutput output;
    output.set_resets("\x1b[39;49m", "\x1b(B\x1b[m");
    std::string out;
    output.take_update("\x1b[30m\x1b[47mx" + reset, 25, 80, out);
    out.clear();
    output.take_update("\x1b[?25h\x1b[3;7H", 25, 80, out);
    EXPECT_EQ(out, "\x1b[?25h\x1b[3;7H");
    ASSERT_TRUE(output.holding());
    out.clear();
    output.release(out);
    EXPECT_EQ(out, reset);
    EXPECT_FALSE(output.holding());
    out.clear();
    output.release(out);
    EXPECT_EQ(out, "");
}

} // namespace
} // namespace tessel
