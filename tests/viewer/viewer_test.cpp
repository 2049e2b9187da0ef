// Whole reader sessions on the fake platform: start-up, the page view, every movement and the
// exit, checked by screen rows and cells.

#include "support/document_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace tessel {
namespace {

std::string extended(uint8_t scan_code) {
    return std::string(1, '\0') + char(scan_code);
}

// Each of these is two characters long, so a string built from them alone holds size() / 2 key
// presses.
const std::string down = extended(80), up = extended(72), page_down_key = extended(81),
                  page_up_key = extended(73), home = extended(71), end_key = extended(79);

// The number of the document line that a row shows ("Line 17" gives 17), 0 for a blank row.
int line_on_row(const FakePlatform& fake, int row) {
    // Any row that does not begin with "Line " gives 0, not just a blank one. stoi stops after the
    // digits, so text behind the number does no harm.
    std::string text = trimmed_row(fake, row);
    return text.rfind("Line ", 0) == 0 ? std::stoi(text.substr(5)) : 0;
}

// First and last line shown in the text window of a 25-row screen.
std::pair<int, int> window_lines(const FakePlatform& fake) {
    // Row 1 belongs to the title and row 25 to the bar, which leaves 23 rows of text. The pair {1,
    // 0} thus means that the document ends above row 24.
    return {line_on_row(fake, 2), line_on_row(fake, 24)};
}

TEST(Viewer, StartUpScreen) {
    FakePlatform fake;
    auto block = make_block("#My Book\r" + numbered_lines(30));
    // No key is typed, so the session ends by running out of input and gives -1; leaving with Esc
    // gives 0.
    EXPECT_EQ(run_session(fake, *block), -1);
    EXPECT_EQ(trimmed_row(fake, 1), "My Book");
    EXPECT_EQ(fake.attribute_at(1, 1), 0x70);
    EXPECT_EQ(fake.attribute_at(80, 1), 0x70);
    EXPECT_EQ(window_lines(fake), std::make_pair(1, 23));
    EXPECT_EQ(fake.attribute_at(1, 2), 0x9F);
    EXPECT_EQ(fake.attribute_at(80, 24), 0x9F);
    std::string bar = fake.row_text(25);
    // The slices checked here cover the bar without a gap: 7 + 10 + 28 + 4 + 26 + 5 = 80 columns.
    EXPECT_EQ(bar.substr(0, 7), " More..");
    EXPECT_EQ(bar.substr(7, 10), std::string(10, ' ')); // no printing offered
    EXPECT_EQ(bar.substr(17, 28), "<F>ind, <R>epeat, F1: Help, ");
    // Codes 18h and 19h are the up and down arrows of the PC character set.
    EXPECT_EQ(bar.substr(45, 4), "\x18/\x19,");
    EXPECT_EQ(bar.substr(49, 26), "PgUp/Dn,Hm/End, Esc: quit ");
    EXPECT_EQ(bar.substr(75, 5), "  23 ");
    for (int column = 1; column <= 80; ++column) {
        EXPECT_EQ(fake.attribute_at(column, 25), 0x70) << column;
    }
    EXPECT_FALSE(fake.cursor_visible);
    // The text attribute 0x9F has its top bit set. On a PC text screen that bit means blinking
    // unless bright backgrounds are switched on.
    EXPECT_TRUE(fake.bright_background);
}

TEST(Viewer, PrintHintAndUntouchedTitleRow) {
    FakePlatform fake;
    // The leading p of the header line is what brings up the print hint; it fills columns that are
    // blank in the start-up test.
    auto printable = make_block("pPrinted\r" + numbered_lines(3));
    run_session(fake, *printable);
    EXPECT_EQ(fake.row_text(25).substr(8, 9), "<P>rint, ");

    FakePlatform plain;
    plain.fill_screen('%', 0x07);
    run_session(plain, *make_block(numbered_lines(3)));
    // Without a header line row 1 keeps what the screen showed before.
    EXPECT_EQ(plain.row_text(1), std::string(80, '%'));
}

TEST(Viewer, ShortDocumentAndImpossibleMovements) {
    FakePlatform fake;
    // All five lines fit in the window, so none of these six keys may move it.
    fake.type(down + up + page_down_key + end_key + page_up_key + home);
    run_session(fake, *make_block(numbered_lines(5)));
    EXPECT_EQ(window_lines(fake), std::make_pair(1, 0));
    EXPECT_EQ(line_on_row(fake, 6), 5);
    for (int row = 7; row <= 24; ++row) {
        EXPECT_EQ(trimmed_row(fake, row), "") << row;
        EXPECT_EQ(fake.attribute_at(1, row), 0x9F) << row;
    }
    // The bar says End from the start, yet the number stays 23: it counts down to the window's
    // last row, even where the document has only 5 lines.
    EXPECT_EQ(fake.row_text(25).substr(0, 7), " End   ");
    EXPECT_EQ(fake.row_text(25).substr(75, 4), "  23");
}

TEST(Viewer, PageDownAndUpSequences) {
    auto block = make_block(numbered_lines(100));
    const std::pair<int, int> down_steps[] = {{23, 45}, {45, 67}, {67, 89}, {78, 100}, {78, 100}};
    std::string keys;
    for (auto expected : down_steps) {
        keys += page_down_key;
        FakePlatform step;
        step.type(keys);
        run_session(step, *block);
        EXPECT_EQ(window_lines(step), expected) << keys.size() / 2;
    }
    FakePlatform at_end;
    at_end.type(keys);
    run_session(at_end, *block);
    EXPECT_EQ(at_end.row_text(25).substr(0, 7), " End   ");
    EXPECT_EQ(at_end.row_text(25).substr(75, 4), " 100");

    // Lines 23..45, then 13 lines up: 10..32.
    std::string to_line_ten = page_down_key;
    for (int i = 0; i < 13; ++i) {
        to_line_ten += up;
    }
    const struct {
        const char* what;
        std::string keys;
        std::pair<int, int> window;
    } moves[] = {
        {"two pages down, one up", page_down_key + page_down_key + page_up_key, {23, 45}},
        {"a page down, 13 lines up", to_line_ten, {10, 32}},
        {"then a page up stops at the top", to_line_ten + page_up_key, {1, 23}},
    };
    for (const auto& move : moves) {
        FakePlatform fake;
        fake.type(move.keys);
        run_session(fake, *block);
        EXPECT_EQ(window_lines(fake), move.window) << move.what;
    }
}

struct KeyCase {
    const char* name;
    std::string keys;
    std::pair<int, int> window;
};

TEST(Viewer, EveryKeyOfEveryMovement) {
    auto block = make_block(numbered_lines(100));
    const std::string two_pages = page_down_key + page_down_key; // lines 45..67
    // 'H' has character code 72, the same number as Up's scan code, so it shows that the leading
    // NUL is what makes a key special. Space and Alt-D share 32 in the same way, but both move
    // down.
    const KeyCase cases[] = {
        {"Down", down, {2, 24}},
        {"Space", " ", {2, 24}},
        {"Alt-D", extended(32), {2, 24}},
        {"Alt-F9", extended(112), {2, 24}},
        {"Up", two_pages + up, {44, 66}},
        {"Alt-F1", two_pages + extended(104), {44, 66}},
        {"PgDn", page_down_key, {23, 45}},
        {"Alt-F10", extended(113), {23, 45}},
        {"PgUp", two_pages + page_up_key, {23, 45}},
        {"Alt-F2", two_pages + extended(105), {23, 45}},
        {"Home", two_pages + home, {1, 23}},
        {"Ctrl-F10", two_pages + extended(103), {1, 23}},
        {"Ctrl-PgUp", two_pages + extended(132), {1, 23}},
        {"End", end_key, {78, 100}},
        {"Alt-F8", extended(111), {78, 100}},
        {"Ctrl-PgDn", extended(118), {78, 100}},
        {"Shift-F3", extended(86), {78, 100}},
        {"Ctrl-Home does nothing", two_pages + extended(119), {45, 67}},
        {"H is not Up", two_pages + "H", {45, 67}},
        {"Up at the top", up, {1, 23}},
        {"Down at the end", end_key + down, {78, 100}},
    };
    for (const KeyCase& c : cases) {
        FakePlatform fake;
        fake.type(c.keys);
        run_session(fake, *block);
        EXPECT_EQ(window_lines(fake), c.window) << c.name;
        // A key that does nothing must still be read whole; a scan code left behind would be taken
        // for the next key.
        EXPECT_EQ(fake.keys_left(), 0u) << c.name;
    }
}

TEST(Viewer, LongLinesTabsAndHiddenLinks) {
    std::string long_line(85, 'a');
    long_line[79] = 'Z';
    long_line[80] = 'Y';
    std::string tab_line = std::string(74, '-') + "\tafter";
    std::string link_line = "see 1\x0f"
                            "123 here";
    auto block = make_block(long_line + "\rnext\r" + tab_line + "\r" + link_line + "\r");
    FakePlatform fake;
    run_session(fake, *block);
    EXPECT_EQ(fake.row_text(2), long_line.substr(0, 80));
    EXPECT_EQ(trimmed_row(fake, 3), "next");
    EXPECT_EQ(fake.row_text(4), std::string(74, '-') + std::string(6, ' '));
    EXPECT_EQ(trimmed_row(fake, 5), "see 1 here");
}

TEST(Viewer, EmphasisCarriesAcrossRowsAndResetsOnRowTwo) {
    // Line 24 opens emphasis and line 25 closes it.
    std::string text = numbered_lines(23) + "open \x10here\rstill\x11 done\r" + numbered_lines(60);
    auto block = make_block(text);
    FakePlatform fake;
    fake.type(page_down_key); // lines 23..45: line 24 on row 3, line 25 on row 4
    run_session(fake, *block);
    EXPECT_EQ(trimmed_row(fake, 3), "open here");
    EXPECT_EQ(fake.attribute_at(1, 3), 0x9F);
    // The emphasis code takes no column: "open " fills columns 1 to 5 and "here" starts in 6. The
    // attribute then runs on to column 80, past the end of the text.
    EXPECT_EQ(fake.attribute_at(6, 3), 0x9E);
    EXPECT_EQ(fake.attribute_at(80, 3), 0x9E);
    EXPECT_EQ(fake.attribute_at(1, 4), 0x9E); // carried into the next row
    EXPECT_EQ(fake.attribute_at(6, 4), 0x9F);

    // Scrolled into row 2 by line up, the second line starts in the normal attribute.
    FakePlatform scrolled;
    std::string keys = page_down_key + page_down_key; // lines 45..67
    for (int i = 0; i < 20; ++i) {
        keys += up; // first line 25
    }
    scrolled.type(keys);
    run_session(scrolled, *block);
    EXPECT_EQ(trimmed_row(scrolled, 2), "still done");
    EXPECT_EQ(scrolled.attribute_at(1, 2), 0x9F);
}

TEST(Viewer, LineStepsScrollTheWindowOnly) {
    auto block = make_block("#Title\r" + numbered_lines(50));
    FakePlatform fake;
    fake.type(down + down + up);
    run_session(fake, *block);
    EXPECT_EQ(trimmed_row(fake, 1), "Title");
    EXPECT_EQ(window_lines(fake), std::make_pair(2, 24));
    for (int row = 2; row <= 24; ++row) {
        EXPECT_EQ(line_on_row(fake, row), row) << row;
    }
    EXPECT_EQ(fake.row_text(25).substr(75, 4), "  24");
}

TEST(Viewer, LastCharacterOfAnUnterminatedDocumentIsShown) {
    FakePlatform fake;
    // There is no carriage return after "two", so the final 'o' is the document's last byte and
    // must not be taken for a line end.
    run_session(fake, *make_block("one\rtwo"));
    EXPECT_EQ(trimmed_row(fake, 3), "two");
}

TEST(Viewer, EscBlanksTheScreenAndEnds) {
    FakePlatform fake;
    // Set before the session starts, because the exit has to restore the attribute found at
    // start-up and not a fixed one.
    fake.platform().console.set_text_attribute(0x1B); // the attribute the reader started in
    fake.type(page_down_key + "\x1b");
    EXPECT_EQ(run_session(fake, *make_block(numbered_lines(40))), 0);
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(fake.row_text(row), std::string(80, ' ')) << row;
        EXPECT_EQ(fake.attribute_at(1, row), 0x1B) << row;
        EXPECT_EQ(fake.attribute_at(80, row), 0x1B) << row;
    }
    EXPECT_TRUE(fake.cursor_visible);
    EXPECT_EQ(fake.platform().console.cursor_column(), 1);
    EXPECT_EQ(fake.platform().console.cursor_row(), 1);
    EXPECT_FALSE(fake.bright_background);
}

TEST(Viewer, TallScreen) {
    FakePlatform fake(50);
    fake.type(page_down_key);
    run_session(fake, *make_block(numbered_lines(200)));
    EXPECT_EQ(line_on_row(fake, 2), 48);
    EXPECT_EQ(line_on_row(fake, 49), 95);
    EXPECT_EQ(fake.row_text(50).substr(75, 4), "  95");
}

} // namespace
} // namespace tessel
