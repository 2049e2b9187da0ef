// What the reader decides from the environment alone: refusal of TERM=dumb, UTF-8 or ASCII,
// the colours, erasing or writing blanks, the cursor shape.

#include "platform/terminal/terminal_environment.h"

#include <gtest/gtest.h>

namespace tessel {
namespace {

constexpr auto sixteen = ColourDepth::sixteen;
constexpr auto eight = ColourDepth::eight;
constexpr auto mono = ColourDepth::monochrome;

// Rows are filled by position. dumb and utf8 are neighbouring bools, as are erase_fills and
// cursor_shape, so values swapped within a pair would still compile.
struct EnvironmentCase {
    const char* what;
    // Variables left off the end of a row, as in {"xterm"}, count as unset, like those given as
    // nullptr. The rows with an empty TERM, LC_ALL or NO_COLOR expect the same result as if it
    // were unset.
    TerminalEnvironment environment;
    // A flag of its own: the dumb row still expects ordinary values for the other traits, so
    // refusing the terminal is left to the caller.
    bool dumb;
    bool utf8;
    // A NO_COLOR with a value wins over TERM, so xterm-256color becomes monochrome. Without it the
    // -m, -mono and vt rows are monochrome, linux has eight colours, and the other rows have
    // sixteen, an unset TERM among them.
    ColourDepth depth;
    // False in the rows whose TERM begins with screen or tmux, and wherever STY is set: a plain
    // xterm with STY "9.x" must have its blanks written too.
    bool erase_fills;
    bool cursor_shape;
};

// {TERM, LC_ALL, LC_CTYPE, LANG, NO_COLOR, STY}
const EnvironmentCase cases[] = {
    {"terminals this machine has no description of",
     {"xterm-kitty", nullptr, nullptr, "en_GB.UTF-8"},
     false,
     true,
     sixteen,
     true,
     true},
    {"foot", {"foot", nullptr, nullptr, "C.utf8"}, false, true, sixteen, true, true},
    {"TERM unset: xterm-compatible",
     {nullptr, nullptr, nullptr, "C.UTF-8"},
     false,
     true,
     sixteen,
     true,
     true},
    {"TERM empty", {"", nullptr, nullptr, nullptr}, false, false, sixteen, true, true},
    {"stock xterm gets sixteen colours", {"xterm"}, false, false, sixteen, true, true},
    {"the first of LC_ALL, LC_CTYPE, LANG that is set decides",
     {"xterm-256color", "C", "C.UTF-8", "C.UTF-8"},
     false,
     false,
     sixteen,
     true,
     true},
    {"an empty LC_ALL is not set",
     {"xterm-256color", "", "de_DE.Utf-8", "C"},
     false,
     true,
     sixteen,
     true,
     true},
    {"utf8 in any case",
     {"xterm", nullptr, nullptr, "sv_SE.UTF8"},
     false,
     true,
     sixteen,
     true,
     true},
    {"another character set",
     {"xterm", nullptr, nullptr, "en_US.ISO-8859-1"},
     false,
     false,
     sixteen,
     true,
     true},
    {"NO_COLOR",
     {"xterm-256color", nullptr, nullptr, nullptr, "1"},
     false,
     false,
     mono,
     true,
     true},
    {"an empty NO_COLOR is not set",
     {"xterm-256color", nullptr, nullptr, nullptr, ""},
     false,
     false,
     sixteen,
     true,
     true},
    {"-m", {"xterm-m"}, false, false, mono, true, true},
    {"-mono", {"rxvt-mono"}, false, false, mono, true, true},
    {"vt100", {"vt100"}, false, false, mono, true, false},
    {"vt102", {"vt102"}, false, false, mono, true, false},
    {"vt220", {"vt220"}, false, false, mono, true, false},
    {"the Linux console: bright foregrounds through bold",
     {"linux"},
     false,
     false,
     eight,
     true,
     false},
    {"GNU screen: blanks written",
     {"screen", nullptr, nullptr, nullptr, nullptr, "123.pts-0"},
     false,
     false,
     sixteen,
     false,
     true},
    {"GNU screen reached over ssh (no STY)",
     {"screen.xterm-256color"},
     false,
     false,
     sixteen,
     false,
     true},
    {"tmux's own type", {"tmux-256color"}, false, false, sixteen, false, true},
    {"a terminal started inside GNU screen",
     {"xterm", nullptr, nullptr, nullptr, nullptr, "9.x"},
     false,
     false,
     sixteen,
     false,
     true},
    {"dumb", {"dumb"}, true, false, sixteen, true, true},
};

TEST(TerminalEnvironment, Rules) {
    for (const EnvironmentCase& c : cases) {
        // The environment is handed over as a value and no process variable is changed, so one row
        // cannot affect the next.
        TerminalTraits traits = traits_from(c.environment);
        EXPECT_EQ(traits.dumb, c.dumb) << c.what;
        EXPECT_EQ(traits.utf8, c.utf8) << c.what;
        EXPECT_EQ(traits.depth, c.depth) << c.what;
        EXPECT_EQ(traits.erase_fills, c.erase_fills) << c.what;
        EXPECT_EQ(traits.cursor_shape, c.cursor_shape) << c.what;
    }
}

} // namespace
} // namespace tessel
