// The help screen: the box, its shadow and its texts cell by cell on colour and monochrome
// screens, the keys that close it, and the page it leaves behind.

#include "screen/help_screen.h"
#include "support/document_fixture.h"
#include "support/key_script.h"
#include "viewer/page_view.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace tessel {
namespace {

constexpr uint8_t dark_shade = 178;
constexpr uint8_t shadow_attribute = 0x70;

// `count` lines that fill all 80 columns ("Line 7.......") so that every cell round the box
// shows whether it was touched.
std::string full_lines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) {
        std::string line = "Line " + std::to_string(i);
        text += line + std::string(80 - line.size(), '.') + "\r";
    }
    return text;
}

// Copies the screen row by row, so the cell at (column, row) has the index (row - 1) * 80 + column
// - 1. with_help_box and expect_screen count on this order.
std::vector<Cell> screen_of(const FakePlatform& fake, int rows = 25) {
    std::vector<Cell> cells;
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= 80; ++column) {
            cells.push_back(fake.cell(column, row));
        }
    }
    return cells;
}

// One text of the box. Row and column count from 1 and place its first character; heading selects
// the heading colour.
struct HelpText {
    int row, column;
    bool heading;
    std::string text;
};

// The texts the box must hold. The file flag changes only row 8; the menu flag changes rows 14 and
// 16 and adds row 17, which is blank without menu picks.
std::vector<HelpText> help_texts(bool menu_picks, bool file_allowed) {
    std::vector<HelpText> texts = {
        {4, 36, true, "- Help -"},
        {5, 19, true, "This program was created with Tessel v5.2"},
        {6, 22, true, "Tessel Books, 25 Row Street, Cellton"},
        {8, 20, false,
         file_allowed ? "<P>rint : to send text to printer OR file"
                      : "<P>rint : to send text to printer"},
        {10, 20, false, "<F>ind  : find text within the document"},
        {12, 20, false, "<R>epeat: repeat last find operation"},
        {19, 19, false, "Colors: run program with parameter of 0..18"},
        {20, 31, false, "for different colors"},
        {22, 26, true, "- Press any key to exit help -"},
    };
    if (menu_picks) {
        texts.push_back({14, 20, false, "Alt-0   : move to main menu"});
        texts.push_back({16, 20, false, "Alt-1 .. Alt-9 : move directly to main"});
        texts.push_back({17, 37, false, "menu picks"});
    } else {
        texts.push_back({14, 20, false, "Home    : go to start of document"});
        texts.push_back({16, 20, false, "End     : go to end of document"});
    }
    return texts;
}

// The screen with the help box over `before`.
std::vector<Cell> with_help_box(std::vector<Cell> screen, bool colour, bool menu_picks,
                                bool file_allowed) {
    const uint8_t box = colour ? 0x1F : 0x0F;
    const uint8_t heading = colour ? 0x1E : 0x0E;
    // Turns screen coordinates into an index: (15, 3), the top left cell of the box, is 2 * 80 +
    // 14 = 174.
    auto at = [&](int column, int row) -> Cell& { return screen[(row - 1) * 80 + column - 1]; };
    // The box takes 50 columns by 20 rows. Its shadow has the same size, one column left and one
    // row down, so only column 14 from row 4 and row 23 up to column 63 show.
    for (int row = 3; row <= 22; ++row) {
        for (int column = 15; column <= 64; ++column) {
            at(column, row) = Cell{' ', box};
        }
        if (row >= 4) {
            at(14, row) = Cell{dark_shade, shadow_attribute};
        }
    }
    for (int column = 14; column <= 63; ++column) {
        at(column, 23) = Cell{dark_shade, shadow_attribute};
    }
    for (const HelpText& text : help_texts(menu_picks, file_allowed)) {
        for (size_t i = 0; i < text.text.size(); ++i) {
            at(text.column + static_cast<int>(i), text.row) =
                Cell{static_cast<uint8_t>(text.text[i]), text.heading ? heading : box};
        }
    }
    return screen;
}

// Compares two screens cell by cell and reports at most five differences. The index goes back to
// coordinates for the message: 174 gives column 174 % 80 + 1 = 15 and row 174 / 80 + 1 = 3. A size
// mismatch ends this function only; the calling test goes on.
void expect_screen(const std::vector<Cell>& shown, const std::vector<Cell>& expected,
                   const std::string& what) {
    ASSERT_EQ(shown.size(), expected.size());
    int faults = 0;
    for (size_t i = 0; i < shown.size() && faults < 5; ++i) {
        if (!(shown[i] == expected[i])) {
            ++faults;
            ADD_FAILURE() << what << ": cell (" << i % 80 + 1 << ", " << i / 80 + 1 << ") holds "
                          << int(shown[i].character) << "/" << std::hex << int(shown[i].attribute)
                          << ", expected " << std::dec << int(expected[i].character) << "/"
                          << std::hex << int(expected[i].attribute);
        }
    }
}

TEST(HelpScreen, BoxByCells) {
    struct Case {
        bool colour;
        const char* header; // 'f': printing to a file allowed
        bool menu_picks;
    };
    const Case cases[] = {
        {true, "", false}, {true, "fPrinted to file\r", true},   {true, "pPrinted\r", false},
        {false, "", true}, {false, "fPrinted to file\r", false},
    };
    for (const Case& c : cases) {
        std::string text = c.header + full_lines(40);
        if (c.menu_picks) {
            text.replace(text.find("Line 3."), 7,
                         "Line 3\x0f"
                         "30");
        }
        auto block = make_block(text);
        const bool file_allowed = c.header[0] == 'f';
        const std::string what = std::string(c.colour ? "colour" : "monochrome") +
                                 (file_allowed ? ", file" : "") +
                                 (c.menu_picks ? ", menu picks" : "");

        // A session with no keys leaves the plain page, which serves as the background for the
        // expected box. Both sessions use the same block, so the cells round the box must agree.
        FakePlatform before;
        before.colour_screen = c.colour;
        run_session(before, *block);

        FakePlatform fake;
        fake.colour_screen = c.colour;
        fake.type(pc_keys("<f1>")); // the help screen then waits for a key that never comes
        EXPECT_EQ(run_session(fake, *block), -1);
        expect_screen(screen_of(fake),
                      with_help_box(screen_of(before), c.colour, c.menu_picks, file_allowed), what);
    }
}

TEST(HelpScreen, AddressLineFromTheSettingsRecord) {
    struct Case {
        uint8_t length;
        std::string stored;
        std::string shown;
    };
    const std::string long_line(43, 'A');
    const Case cases[] = {
        {12, "Maker's Name and more", "Maker's Name"},
        {255, long_line, long_line}, // a length beyond the record shows what it holds
        {0, "Unused", ""},
    };
    for (const Case& c : cases) {
        SettingsRecord settings = delivered_settings();
        // Blanks replace the delivered address, so nothing of it remains behind a shorter text.
        // The copy has no bound of its own: a stored text must fit address_line.
        std::memset(settings.address_line, ' ', sizeof settings.address_line);
        std::memcpy(settings.address_line, c.stored.data(), c.stored.size());
        settings.address_line_length = c.length;
        FakePlatform fake;
        auto block = make_block(full_lines(40));
        IndexedViewer viewer(fake, *block);
        viewer.state.settings = &settings;
        draw_page(viewer.state);
        // With no key typed, show_help draws the box and then throws at its wait, which leaves the
        // box on the screen for the checks.
        EXPECT_THROW(show_help(viewer.state), KeyScriptExhausted);
        // The field is columns 22..64, 43 cells up to the right edge of the box: a name of 12
        // characters must be followed by 31 blanks.
        std::string expected = c.shown + std::string(43 - c.shown.size(), ' ');
        EXPECT_EQ(fake.row_text(6).substr(21, 43), expected);
        for (int column = 22; column < 22 + static_cast<int>(c.shown.size()); ++column) {
            EXPECT_EQ(fake.attribute_at(column, 6), 0x1E) << column;
        }
        // Columns 65..80 lie outside the box and must keep the page's dots, even beside a
        // full-length address.
        EXPECT_EQ(fake.row_text(6).substr(64), std::string(16, '.'));
    }
}

// Keys typed while the help screen is shown only close it: Esc does not end the viewer, F1
// does not open it again, and the key after them works as usual.
TEST(HelpScreen, ClosingKeysDoNotReachTheKeyLoop) {
    auto block = make_block(full_lines(40));
    FakePlatform expected;
    expected.type(pc_keys("<down>"));
    run_session(expected, *block);

    for (const char* closing : {"<esc>", "<f1>", "x", "<alt-1>"}) {
        FakePlatform fake;
        fake.type(pc_keys("<f1>"));
        // The keys come at separate times because show_help takes all that are waiting: a Down
        // typed along with the closing key would be used up there and not move the page.
        fake.type_at(100, pc_keys(closing));
        fake.type_at(200, pc_keys("<down>"));
        EXPECT_EQ(run_session(fake, *block), -1) << closing;
        expect_screen(screen_of(fake), screen_of(expected), closing);
    }
}

TEST(HelpScreen, ConsumesEveryKeyAvailable) {
    auto block = make_block(full_lines(40));
    FakePlatform fake;
    IndexedViewer viewer(fake, *block);
    draw_page(viewer.state);
    const std::vector<Cell> page = screen_of(fake);
    // Here <f1> is one more closing key, as show_help is called directly and not through the key
    // loop.
    fake.type(pc_keys("<f1><esc>x<down>"));
    show_help(viewer.state);
    EXPECT_EQ(fake.keys_left(), 0u);
    expect_screen(screen_of(fake), page, "after help");
}

// A page that runs past the end of the document (lines 50..72 of 60, or 50..90 on 43 rows)
// comes back with the same lines and the same blank rows.
TEST(HelpScreen, RedrawsAPageThatRanPastTheEnd) {
    auto block = make_block(full_lines(60));
    for (int rows : {25, 43, 50}) {
        FakePlatform fake(rows);
        IndexedViewer viewer(fake, *block);
        show_page_from_line(viewer.state, 50);
        const uint16_t bottom_line = viewer.state.bottom_line;
        const std::vector<Cell> page = screen_of(fake, rows);
        fake.type("x");
        show_help(viewer.state);
        EXPECT_EQ(viewer.state.bottom_line, bottom_line) << rows;
        expect_screen(screen_of(fake, rows), page, std::to_string(rows) + " rows");
        EXPECT_EQ(trimmed_row(fake, 2).substr(0, 8), "Line 50.") << rows;
        EXPECT_EQ(trimmed_row(fake, 12).substr(0, 8), "Line 60.") << rows;
        EXPECT_EQ(trimmed_row(fake, 13), "") << rows;
    }
}

} // namespace
} // namespace tessel
