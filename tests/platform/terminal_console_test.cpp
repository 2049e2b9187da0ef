// The console on the screen model: window, cursor, text at the cursor, line insert and delete
// (and what the terminal beneath is told), text before full-screen mode.

#include "platform/terminal/terminal_console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessel {
namespace {

// Plays the terminal beneath the console and records what the console asks of it. full_screen()
// answers from the flag that begin_full_screen() sets, so a test can also set `full` itself to
// start in full-screen mode.
class RecordingTerminal : public ConsoleTerminal {
  public:
    bool full_screen() const override { return full; }
    void begin_full_screen() override { full = true; }
    void scroll_rows(int top, int bottom, bool up, uint8_t blank_attribute) override {
        // Written as text so that one comparison covers the whole call: rows 2 to 24 up with
        // attribute 0x1E become "2..24 up 30". Rows are those of the screen, not of the window,
        // and the attribute is decimal.
        scrolls.push_back(std::to_string(top) + ".." + std::to_string(bottom) +
                          (up ? " up " : " down ") + std::to_string(blank_attribute));
    }
    void write_line_mode(const ShortString& text) override { line_text.append(text.view()); }
    void ring_bell() override { ++bells; }

    bool full = false;
    std::vector<std::string> scrolls;
    std::string line_text;
    int bells = 0;
};

class TerminalConsoleTest : public ::testing::Test {
  protected:
    TerminalConsoleTest() {
        // The console is already built when this body runs, so its window is set again once the
        // model has its 25 rows. Tests that set no window rely on reaching row 25.
        model.rows = 25;
        console.reset_window();
    }
    // The first `count` characters of a row.
    std::string row_text(int row, int count = 80) const {
        std::string text;
        for (int column = 1; column <= count; ++column) {
            text.push_back(static_cast<char>(model.cell(column, row).character));
        }
        return text;
    }
    // Each row starts with its own letter, 'A' for row 1.
    void letter_rows() {
        for (int row = 1; row <= model.rows; ++row) {
            // With 25 rows the letters run from A to Y, row 24 being X, so each row can be told
            // apart after a scroll.
            model.cell(1, row) = Cell{static_cast<uint8_t>('A' + row - 1), 0x07};
        }
    }

    // The console is given the model and the terminal, so both must be declared before it: members
    // are built in this order and destroyed in reverse.
    ScreenModel model;
    RecordingTerminal terminal;
    TerminalConsole console{model, terminal};
};

TEST_F(TerminalConsoleTest, TextBeforeAnyDrawingGoesToTheOrdinaryScreen) {
    console.write_text("Valid colours 0..18\r\n");
    EXPECT_EQ(terminal.line_text, "Valid colours 0..18\r\n");
    EXPECT_FALSE(terminal.full);
    EXPECT_EQ(row_text(1, 5), "     ");
}

TEST_F(TerminalConsoleTest, TextAfterDrawingStartsFullScreenAndGoesIntoTheBuffer) {
    model.cell(1, 25) = Cell{'x', 0x70};
    console.set_text_attribute(0x70);
    console.go_to(76, 25);
    console.write_text("  23");
    EXPECT_TRUE(terminal.full);
    EXPECT_EQ(terminal.line_text, "");
    // Index 75 is column 76. The four characters fill columns 76 to 79, column 80 stays blank, and
    // the cursor rests there.
    EXPECT_EQ(row_text(25).substr(75), "  23 ");
    EXPECT_EQ(model.cell(79, 25), (Cell{'3', 0x70}));
    EXPECT_EQ(console.cursor_column(), 80);
}

TEST_F(TerminalConsoleTest, BellCarriageReturnAndLineFeed) {
    terminal.full = true;
    console.set_window(2, 4);
    // The carriage return brings c over a, giving "cb". A line feed keeps the column, so d lands
    // in column 2 of row 3. Of the next two line feeds only the first can move, and e lands in
    // column 3 of row 4.
    console.write_text("ab\x07\rc\nd\n\ne");
    EXPECT_EQ(terminal.bells, 1);
    EXPECT_EQ(row_text(2, 3), "cb ");
    EXPECT_EQ(row_text(3, 3), " d ");
    // The line feed stops at the window's last row.
    EXPECT_EQ(row_text(4, 3), "  e");
    EXPECT_EQ(console.cursor_row(), 3);
    // Every other byte is a glyph, and the cursor stops at column 80.
    console.go_to(79, 1);
    // Column 79 takes 0x0F and column 80 takes 0x01. The cursor cannot go further, so z overwrites
    // the 0x01 and nothing wraps to the next row.
    console.write_text(ShortString("\x0F\x01z"));
    EXPECT_EQ(model.cell(79, 2).character, 0x0F);
    EXPECT_EQ(model.cell(80, 2).character, 'z');
    EXPECT_EQ(console.cursor_column(), 80);
}

TEST_F(TerminalConsoleTest, CursorIsRelativeToTheWindow) {
    console.set_window(2, 24);
    EXPECT_EQ(console.cursor_column(), 1);
    EXPECT_EQ(console.cursor_row(), 1);
    EXPECT_EQ(model.cursor_row, 2);
    console.go_to(5, 23);
    EXPECT_EQ(console.cursor_row(), 23);
    EXPECT_EQ(model.cursor_row, 24);
    // Outside the window: ignored.
    console.go_to(5, 24);
    console.go_to(81, 1);
    console.go_to(0, 1);
    console.go_to(1, 0);
    EXPECT_EQ(console.cursor_column(), 5);
    EXPECT_EQ(console.cursor_row(), 23);
    // A window that does not fit the screen is ignored too.
    console.set_window(3, 26);
    console.set_window(5, 4);
    console.go_to(1, 23);
    EXPECT_EQ(model.cursor_row, 24);
}

TEST_F(TerminalConsoleTest, DeleteLineMovesTheWindowUp) {
    letter_rows();
    console.set_window(2, 24);
    console.set_text_attribute(0x1E);
    // set_window left the cursor on the window's first row, so screen row 2 is the one deleted.
    console.delete_line();
    ASSERT_EQ(terminal.scrolls, std::vector<std::string>{"2..24 up 30"});
    EXPECT_EQ(row_text(1, 1), "A");
    EXPECT_EQ(row_text(2, 1), "C");
    EXPECT_EQ(row_text(23, 1), "X");
    EXPECT_EQ(row_text(24), std::string(80, ' '));
    EXPECT_EQ(model.cell(80, 24).attribute, 0x1E);
    EXPECT_EQ(row_text(25, 1), "Y") << "below the window: kept";
}

TEST_F(TerminalConsoleTest, InsertLineAtTheCursorRowMovesTheRestDown) {
    letter_rows();
    console.set_window(2, 24);
    // Window row 3 is screen row 4 (2 + 3 - 1), where the recorded scroll begins; row 3 of the
    // screen keeps its C.
    console.go_to(1, 3);
    console.set_text_attribute(0x07);
    console.insert_line();
    ASSERT_EQ(terminal.scrolls, std::vector<std::string>{"4..24 down 7"});
    EXPECT_EQ(row_text(3, 1), "C");
    EXPECT_EQ(row_text(4, 1), " ");
    EXPECT_EQ(row_text(5, 1), "D");
    EXPECT_EQ(row_text(24, 1), "W") << "the window's last row (X) is lost";
    EXPECT_EQ(row_text(25, 1), "Y");
}

} // namespace
} // namespace tessel
