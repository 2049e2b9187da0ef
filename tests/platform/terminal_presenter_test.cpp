// The presenter's bytes: for each case a screen before, a change, and the exact bytes that
// bring the terminal from the one to the other.

#include "platform/terminal/presenter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tessel {
namespace {

// Runs a Presenter over a ScreenModel and compares the bytes it sends with exact strings. The
// presenter reads the model by reference and hands its output to collect, which appends it to the
// string passed as context. A test calls start, presents once to bring the terminal to the first
// screen, clears the string, changes the model and presents again, so that what is left is the
// cost of the change. Scrolls are the one change announced to the presenter, and that comes before
// the cells move.
void collect(void* context, const char* bytes, int count) {
    static_cast<std::string*>(context)->append(bytes, static_cast<size_t>(count));
}

// Sets blanks as well as the attribute, so no cell depends on what a new model holds.
void fill(ScreenModel& model, uint8_t attribute) {
    for (int row = 1; row <= model.rows; ++row) {
        for (int column = 1; column <= screen_columns; ++column) {
            model.cell(column, row) = Cell{' ', attribute};
        }
    }
}

// One byte is one cell, in the screen's own character codes and not UTF-8. There is no wrap at the
// row's end: column plus length must stay within the row.
void write(ScreenModel& model, int column, int row, const std::string& text, uint8_t attribute) {
    for (size_t i = 0; i < text.size(); ++i) {
        model.cell(column + static_cast<int>(i), row) =
            Cell{static_cast<uint8_t>(text[i]), attribute};
    }
}

// Rows `top`..`bottom` of the model one up (as the console's delete line does after telling
// the presenter), the new bottom row blank in `attribute`.
void scroll_up(ScreenModel& model, Presenter& presenter, int top, int bottom, uint8_t attribute) {
    presenter.scroll_rows(top, bottom, true, attribute);
    // Goes from the top down, so that each row is copied from the one below before that one is
    // overwritten.
    for (int row = top; row < bottom; ++row) {
        for (int column = 1; column <= screen_columns; ++column) {
            model.cell(column, row) = model.cell(column, row + 1);
        }
    }
    write(model, 1, bottom, std::string(screen_columns, ' '), attribute);
}

// The mirror of scroll_up: rows move one down and the top row becomes blank.
void scroll_down(ScreenModel& model, Presenter& presenter, int top, int bottom, uint8_t attribute) {
    presenter.scroll_rows(top, bottom, false, attribute);
    // Goes from the bottom up; the other direction would copy the top row over the whole window.
    for (int row = bottom; row > top; --row) {
        for (int column = 1; column <= screen_columns; ++column) {
            model.cell(column, row) = model.cell(column, row - 1);
        }
    }
    write(model, 1, top, std::string(screen_columns, ' '), attribute);
}

// The colour depth stays at the default of TerminalTraits, with which the cases expect bright
// colours to have codes of their own, such as 97 and 104.
TerminalTraits colour_traits(bool erase_fills = true) {
    TerminalTraits traits;
    traits.utf8 = true;
    traits.erase_fills = erase_fills;
    return traits;
}

struct PresenterCase {
    const char* what;
    TerminalTraits traits;
    bool bright_background;
    // The screen before (filled with the background first), and the change.
    uint8_t background;
    std::function<void(ScreenModel&)> before;
    std::function<void(ScreenModel&, Presenter&)> change;
    std::string expected;
    int columns = 80;
};

TerminalTraits mono_traits() {
    TerminalTraits traits = colour_traits();
    traits.depth = ColourDepth::monochrome;
    return traits;
}

TerminalTraits ascii_traits() {
    TerminalTraits traits = colour_traits();
    traits.utf8 = false;
    return traits;
}

// With eight colours there is no code for a bright foreground, so 0x1E is expected as bold with
// yellow, 1;33, on blue, 44.
TerminalTraits console_traits() {
    TerminalTraits traits = colour_traits();
    traits.depth = ColourDepth::eight;
    return traits;
}

void nothing(ScreenModel&) {}

// Text in rows 2..24 of a window: "row 2" .. "row 24".
void window_rows(ScreenModel& model) {
    // The rows differ from one another, so a scroll really changes the window, and the short
    // expected bytes show that its 23 rows were not written again.
    for (int row = 2; row <= 24; ++row) {
        write(model, 1, row, "row " + std::to_string(row), 0x1F);
    }
}

const PresenterCase cases[] = {
    {"one cell: the cursor placed, the look already in force", colour_traits(), false, 0x1F,
     nothing, [](ScreenModel& m, Presenter&) { write(m, 10, 5, "A", 0x1F); }, "\x1b[5;10HA"},
    {"a row", colour_traits(), false, 0x1F, nothing,
     [](ScreenModel& m, Presenter&) { write(m, 1, 3, "Hello", 0x1F); }, "\x1b[3HHello"},
    {"two changes on a row: the cell between sent again", colour_traits(), false, 0x1F,
     [](ScreenModel& m) { write(m, 1, 3, "abc", 0x1F); },
     [](ScreenModel& m, Presenter&) { write(m, 1, 3, "xbz", 0x1F); }, "\rxbz"},
    {"a run of blanks erased in the background", colour_traits(), false, 0x1F,
     [](ScreenModel& m) { write(m, 1, 4, "XXXXXXXX", 0x1F); },
     [](ScreenModel& m, Presenter&) { write(m, 1, 4, "        ", 0x1F); }, "\r\x1b[K"},
    {"a run of blanks written where erasing does not fill (GNU screen)", colour_traits(false),
     false, 0x1F, [](ScreenModel& m) { write(m, 1, 4, "XXXXXXXX", 0x1F); },
     [](ScreenModel& m, Presenter&) { write(m, 1, 4, "        ", 0x1F); }, "\x1b[4H        "},
    {"blanks in another colour set first", colour_traits(), false, 0x1F,
     [](ScreenModel& m) { write(m, 1, 6, "XXXXXXXX", 0x1F); },
     [](ScreenModel& m, Presenter&) { write(m, 1, 6, std::string(80, ' '), 0x70); },
     "\r\x1b[30;47m\x1b[K"},
    {"a scroll up inside the window", colour_traits(), false, 0x1F, window_rows,
     [](ScreenModel& m, Presenter& p) {
         scroll_up(m, p, 2, 24, 0x1F);
         write(m, 1, 24, "new", 0x1F);
     },
     // The row that came in is set in full, whatever the terminal filled it with.
     "\x1b[2;24r\x1b[24H\nnew\x1b[K"},
    {"a scroll down inside the window", colour_traits(), false, 0x1F, window_rows,
     [](ScreenModel& m, Presenter& p) {
         scroll_down(m, p, 2, 24, 0x1F);
         write(m, 1, 2, "new", 0x1F);
     },
     "\x1b[2;24r\n\x1bMnew\x1b[K"},
    {"a line step after a line step: the region is not set again", colour_traits(), false, 0x1F,
     window_rows,
     [](ScreenModel& m, Presenter& p) {
         scroll_up(m, p, 2, 24, 0x1F);
         write(m, 1, 24, "new", 0x1F);
         p.present();
         scroll_up(m, p, 2, 24, 0x1F);
         write(m, 1, 24, "next", 0x1F);
     },
     "\x1b[2;24r\x1b[24H\nnew\x1b[K\n\rnext\x1b[K"},
    {"a line step that ends in the command bar: the next begins there", colour_traits(), false,
     0x1F,
     [](ScreenModel& m) {
         window_rows(m);
         write(m, 1, 25, std::string(76, ' ') + "24  ", 0x70);
     },
     [](ScreenModel& m, Presenter& p) {
         scroll_up(m, p, 2, 24, 0x1F);
         write(m, 1, 24, "new", 0x1F);
         write(m, 78, 25, "5", 0x70);
         p.present();
         scroll_up(m, p, 2, 24, 0x1F);
         write(m, 1, 24, "next", 0x1F);
         write(m, 78, 25, "6", 0x70);
     },
     // Each step changes the look once: the first begins in the bar's, the second in the
     // text's.
     "\x1b[78G5\x1b[2;24r\x1b[24H\x1b[97;44m\nnew\x1b[K\n\rnext\x1b[K\x1b[25;78H\x1b[30;47m6"},
    {"one row up: RI, which scrolls only at the top margin", colour_traits(), false, 0x1F, nothing,
     [](ScreenModel& m, Presenter& p) {
         write(m, 78, 25, "5", 0x70);
         p.present();
         write(m, 1, 24, "X", 0x1F);
     },
     "\x1b[25;78H\x1b[30;47m5\x1bM\r\x1b[97;44mX"},
    {"a line step in a multiplexer wider than 80 columns: the scroll in the window's colours, "
     "the row's blanks written, columns 81 on given back to the terminal's own",
     colour_traits(false), false, 0x1F,
     [](ScreenModel& m) {
         window_rows(m);
         write(m, 1, 25, std::string(76, ' ') + "24  ", 0x70);
     },
     [](ScreenModel& m, Presenter& p) {
         scroll_up(m, p, 2, 24, 0x1F);
         write(m, 1, 24, "new", 0x1F);
         write(m, 78, 25, "5", 0x70);
     },
     "\b\b\b5\x1b[2;24r\x1b[24H\x1b[97;44m\nnew" + std::string(77, ' ') + "\x1b[m\x1b[K", 100},
    {"a page drawn after the Find field: the cursor hidden before anything is drawn",
     colour_traits(), false, 0x1F,
     [](ScreenModel& m) {
         write(m, 1, 25, "Find: abc", 0x70);
         m.cursor_visible = true;
         m.cursor_column = 10;
         m.cursor_row = 25;
     },
     [](ScreenModel& m, Presenter&) {
         m.cursor_visible = false;
         write(m, 1, 2, "found", 0x1F);
         write(m, 1, 25, "Bar      ", 0x70);
     },
     "\x1b[?25l\x1b[2H\x1b[97;44mfound\x1b[25H\x1b[30;47mBar      "},
    {"bright backgrounds", colour_traits(), true, 0x1F, nothing,
     [](ScreenModel& m, Presenter&) { write(m, 1, 1, "B", 0x9F); }, "\x1b[H\x1b[104mB"},
    {"blink instead of bright backgrounds", colour_traits(), false, 0x1F, nothing,
     [](ScreenModel& m, Presenter&) { write(m, 1, 1, "B", 0x9F); }, "\x1b[H\x1b[5mB"},
    {"back from blink: the reset form where it is shorter", colour_traits(), false, 0x07,
     [](ScreenModel& m) { write(m, 1, 1, "B", 0xCF); },
     [](ScreenModel& m, Presenter&) { write(m, 1, 1, "n", 0x07); }, "\r\x1b[0;37;40mn"},
    {"the Linux console: a bright foreground through bold", console_traits(), false, 0x07, nothing,
     [](ScreenModel& m, Presenter&) { write(m, 1, 1, "Y", 0x1E); }, "\x1b[H\x1b[1;33;44mY"},
    {"monochrome: reverse video", mono_traits(), false, 0x07, nothing,
     [](ScreenModel& m, Presenter&) { write(m, 1, 1, "M", 0x70); }, "\x1b[H\x1b[7mM"},
    {"UTF-8 glyphs", colour_traits(), false, 0x1F, nothing,
     [](ScreenModel& m, Presenter&) { write(m, 1, 2, "\xC9\xCD\x01", 0x1F); },
     "\x1b[2H\xE2\x95\x94\xE2\x95\x90\xE2\x98\xBA"},
    {"ASCII stand-ins", ascii_traits(), false, 0x1F, nothing,
     [](ScreenModel& m, Presenter&) { write(m, 1, 2, "\xC9\xCD", 0x1F); }, "\x1b[2H+-"},
};

TEST(TerminalPresenter, BytesForChanges) {
    for (const PresenterCase& c : cases) {
        ScreenModel model;
        model.cursor_visible = false;
        model.bright_background = c.bright_background;
        fill(model, c.background);
        c.before(model);
        std::string bytes;
        Presenter presenter(model, collect, &bytes);
        presenter.start(c.traits, c.columns, 25);
        presenter.present();
        bytes.clear();
        c.change(model, presenter);
        presenter.present();
        EXPECT_EQ(bytes, c.expected) << c.what;
    }
}

TEST(TerminalPresenter, StartAndEnd) {
    ScreenModel model;
    model.cursor_visible = false;
    // The whole screen has one look and no text, so the clear in that look is all the drawing the
    // first present needs.
    fill(model, 0x1F);
    std::string bytes;
    Presenter presenter(model, collect, &bytes);
    presenter.start(colour_traits(), 80, 25);
    presenter.present();
    // The alternate screen, Alt keys as Esc and the key, the cursor hidden; then the screen
    // cleared in the commonest colours.
    EXPECT_EQ(bytes, "\x1b[?1036;1039s\x1b[?1049;1036;1039h\x1b[?25l\x1b[0;97;44m\x1b[2J");
    bytes.clear();
    presenter.stop();
    // Blank in the terminal's own colours, the cursor shown in the top-left corner, the modes
    // given back.
    EXPECT_EQ(bytes, "\x1b[m\x1b[2J\x1b[H\x1b[?25h\x1b[?1036;1039;1049l\x1b[?1036;1039r");
}

TEST(TerminalPresenter, ScrollRegionResetAtTheEnd) {
    ScreenModel model;
    model.cursor_visible = false;
    fill(model, 0x1F);
    window_rows(model);
    std::string bytes;
    Presenter presenter(model, collect, &bytes);
    presenter.start(colour_traits(), 80, 25);
    presenter.present();
    // Leaves a scroll region set in the terminal, which would go on limiting the shell's scrolling
    // after the program ends.
    scroll_up(model, presenter, 2, 24, 0x1F);
    presenter.present();
    bytes.clear();
    presenter.stop();
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // output begins with the region reset.
    EXPECT_EQ(bytes.rfind("\x1b[r\x1b[m\x1b[2J\x1b[H", 0), 0u) << bytes;
}

TEST(TerminalPresenter, TooSmallAndBack) {
    ScreenModel model;
    model.cursor_visible = false;
    fill(model, 0x1F);
    write(model, 1, 1, "Title", 0x70);
    std::string bytes;
    Presenter presenter(model, collect, &bytes);
    presenter.start(colour_traits(), 80, 25);
    presenter.present();
    bytes.clear();
    presenter.resize(70, 20);
    EXPECT_TRUE(presenter.too_small());
    EXPECT_EQ(bytes, "\x1b[m\x1b[2J\x1b[H\x1b[?25lThe reader needs 80x24; the terminal is 70x20.");
    bytes.clear();
    // Nothing is drawn while too small, however the model changes.
    write(model, 1, 5, "hidden", 0x1F);
    presenter.present();
    EXPECT_EQ(bytes, "");
    // Where the long line does not fit, the short one.
    bytes.clear();
    presenter.resize(40, 10);
    EXPECT_EQ(bytes, "\x1b[m\x1b[2J\x1b[H\x1b[?25lNeeds 80x24: 40x10");
    bytes.clear();
    presenter.resize(12, 10);
    EXPECT_EQ(bytes, "\x1b[m\x1b[2J\x1b[H\x1b[?25lNeeds 80x24") << "cut short of the last column";
    bytes.clear();
    presenter.resize(80, 25);
    EXPECT_FALSE(presenter.too_small());
    EXPECT_EQ(bytes, "\x1b[?25l\x1b[r\x1b[0;97;44m\x1b[2J\x1b[30;47mTitle\x1b[5H\x1b[97;44mhidden");
}

} // namespace
} // namespace tessel
