// The colour schemes and the colour option of the command line: the conversion of the argument,
// which arguments select a scheme, the message for the others, and the colours a whole session
// then shows on colour and monochrome screens.

#include "screen/argument_number.h"
#include "screen/colour_schemes.h"
#include "support/document_fixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace tessel {
namespace {

const std::string invalid_message = "\r\nValid colours 0..18\r\n";

TEST(ColourSchemes, TheNineteenTriples) {
    const ColourTriple expected[19] = {
        {0x07, 0x0E, 0x70}, {0x07, 0x0C, 0x80}, {0x07, 0x0C, 0x40}, {0x07, 0x0E, 0x80},
        {0x07, 0x0F, 0x1E}, {0x0F, 0x0E, 0x4F}, {0x02, 0x03, 0x80}, {0x0E, 0x0F, 0x1F},
        {0x03, 0x0F, 0x90}, {0x03, 0x0F, 0x30}, {0x1F, 0x1E, 0x90}, {0x1F, 0x1E, 0x70},
        {0x1F, 0x1E, 0x30}, {0x1E, 0x1F, 0x70}, {0x1A, 0x1F, 0x90}, {0x9F, 0x9E, 0x70},
        {0x5E, 0x5F, 0x40}, {0x8F, 0x8E, 0x70}, {0x6E, 0x6F, 0x40},
    };
    FakePlatform fake;
    auto block = make_block(numbered_lines(3));
    IndexedViewer viewer(fake, *block);
    for (int scheme = 0; scheme <= 18; ++scheme) {
        apply_colour_scheme(viewer.state, scheme);
        const ColourTriple& got = viewer.state.colours;
        EXPECT_EQ(got.normal, expected[scheme].normal) << scheme;
        EXPECT_EQ(got.highlight, expected[scheme].highlight) << scheme;
        EXPECT_EQ(got.bar, expected[scheme].bar) << scheme;
    }
}

TEST(ArgumentNumber, ThirtyTwoBitLimitsAndSign) {
    struct Case {
        const char* text;
        bool converts;
        int64_t value;
    };
    const Case cases[] = {
        {"2147483647", true, INT32_MAX},
        {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"000000000000000000042", true, 42}, // leading zeros add no value
        {"$7FFFFFFF", true, INT32_MAX},
        {"$80000000", true, INT32_MIN},
        {"$FFFFFFFF", true, -1},
        {"-$FFFFFFFF", true, 1}, // the sign negates the signed 32-bit value
        {"$100000000", false, 0},
        {"$00000000012", true, 18},
        {"  -$aBc", true, -0xABC},
        {"$g", false, 0},
        {"-", false, 0},
        {"-$", false, 0},
        {"$-5", false, 0},
        {"+-5", false, 0},
        {"+ 5", false, 0},
        {"\t5", false, 0}, // only blanks are skipped
        {"   ", false, 0},
    };
    for (const Case& c : cases) {
        int32_t value = 12345;
        EXPECT_EQ(convert_argument_number(ShortString(c.text), value), c.converts) << c.text;
        EXPECT_EQ(value, c.converts ? c.value : 12345) << c.text;
    }
}

// The triple after the option has run on one argument, from the delivered defaults.
TEST(CommandLineOption, OneArgument) {
    struct Case {
        std::string argument;
        int scheme; // -1: invalid
    };
    const Case cases[] = {
        {"18", 18},
        {"+7", 7},
        {"007", 7},
        {"$12", 18},
        {"     5", 5},
        {"-0", 0},
        {"0", 0},
        {"$a", 10},
        {"-$FFFFFFF1", 15},
        {"19", -1},
        {"-1", -1},
        {"7x", -1},
        {"x", -1},
        {"$", -1},
        {"+", -1},
        {"5 ", -1},
        {"", -1},
        {"4294967296", -1},
        {"2147483648", -1},
        {"4294967314", -1},
        {"$100000012", -1},
        {"$FFFFFFFF", -1},
        {"$7FFFFFFF", -1},
        {"-2147483648", -1},
        {std::string(255, ' ') + "5", -1}, // cut to 255 characters: only blanks are left
    };
    ColourTriple schemes[19];
    {
        FakePlatform fake;
        auto block = make_block("x\r");
        IndexedViewer viewer(fake, *block);
        for (int scheme = 0; scheme <= 18; ++scheme) {
            apply_colour_scheme(viewer.state, scheme);
            schemes[scheme] = viewer.state.colours;
        }
    }
    for (const Case& c : cases) {
        FakePlatform fake;
        fake.arguments = {c.argument};
        auto block = make_block("x\r");
        IndexedViewer viewer(fake, *block);
        const ColourTriple defaults = viewer.state.colours;
        const bool valid = take_command_line_option(viewer.state);
        EXPECT_EQ(valid, c.scheme >= 0) << '"' << c.argument << '"';
        const ColourTriple expected = c.scheme >= 0 ? schemes[c.scheme] : defaults;
        EXPECT_EQ(viewer.state.colours.normal, expected.normal) << '"' << c.argument << '"';
        EXPECT_EQ(viewer.state.colours.highlight, expected.highlight) << '"' << c.argument << '"';
        EXPECT_EQ(viewer.state.colours.bar, expected.bar) << '"' << c.argument << '"';
        EXPECT_EQ(fake.console_text, c.scheme >= 0 ? "" : invalid_message)
            << '"' << c.argument << '"';
    }
}

// A document whose first line shows the normal attribute in column 1 and the highlight
// attribute in column 7; its title row and the command bar show the bar attribute.
const char* const coloured_document = "#Title\rplain \x10strong\x11\r";

struct SessionColours {
    uint8_t normal, highlight, bar;
};

SessionColours colours_shown(const FakePlatform& fake) {
    return {fake.attribute_at(1, 2), fake.attribute_at(7, 2), fake.attribute_at(1, 25)};
}

TEST(CommandLineOption, ColoursOfWholeSessions) {
    struct Case {
        bool colour_screen;
        std::vector<std::string> arguments;
        SessionColours expected;
        bool bright_background;
    };
    const Case cases[] = {
        {true, {}, {0x9F, 0x9E, 0x70}, true},    // the block's defaults
        {true, {"0"}, {0x07, 0x0E, 0x70}, true}, // scheme 0, not the defaults
        {true, {"11"}, {0x1F, 0x1E, 0x70}, true},
        {true, {"3", "4"}, {0x9F, 0x9E, 0x70}, true}, // two arguments are ignored
        {false, {}, {0x07, 0x0E, 0x70}, false},       // monochrome: scheme 0
        {false, {"15"}, {0x9F, 0x9E, 0x70}, false},   // ... and an argument all the same
        {false, {"x", "y"}, {0x07, 0x0E, 0x70}, false},
    };
    auto block = make_block(coloured_document);
    for (const Case& c : cases) {
        FakePlatform fake;
        fake.colour_screen = c.colour_screen;
        fake.arguments = c.arguments;
        EXPECT_EQ(run_session(fake, *block), -1);
        const SessionColours shown = colours_shown(fake);
        const std::string what = (c.colour_screen ? "colour" : "monochrome") +
                                 std::string(" with ") + std::to_string(c.arguments.size()) +
                                 (c.arguments.empty() ? "" : " from " + c.arguments[0]);
        EXPECT_EQ(shown.normal, c.expected.normal) << what;
        EXPECT_EQ(shown.highlight, c.expected.highlight) << what;
        EXPECT_EQ(shown.bar, c.expected.bar) << what;
        EXPECT_EQ(fake.attribute_at(1, 1), c.expected.bar) << what;
        EXPECT_EQ(fake.bright_background, c.bright_background) << what;
        EXPECT_EQ(fake.console_text, "") << what;
    }
}

TEST(CommandLineOption, InvalidArgumentEndsTheProgramWithItsMessage) {
    for (bool colour_screen : {true, false}) {
        FakePlatform fake;
        fake.colour_screen = colour_screen;
        fake.arguments = {"19"};
        fake.fill_screen('%', 0x07);
        fake.type("x"); // a key that must stay unread
        EXPECT_EQ(run_session(fake, *make_block(coloured_document)), 0);
        EXPECT_EQ(fake.console_text, invalid_message);
        EXPECT_EQ(fake.reads, 0);
        // Nothing of the viewer was drawn: the message stands at the cursor over the old screen,
        // the cursor is still visible, and bright background stays as start-up left it.
        EXPECT_EQ(fake.row_text(2).substr(0, 20), "Valid colours 0..18%");
        for (int row = 1; row <= 25; ++row) {
            if (row != 2) {
                EXPECT_EQ(fake.row_text(row), std::string(80, '%')) << row;
            }
        }
        EXPECT_TRUE(fake.cursor_visible);
        EXPECT_EQ(fake.bright_background, colour_screen);
    }
}

} // namespace
} // namespace tessel
