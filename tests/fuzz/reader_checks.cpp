/*
 * Works out a second time, by simpler means, what a reader session should have made, and aborts
 * through check at the first difference. The index check walks the block by itself and needs no
 * session, so it can run before one. The other two look at the fake platform afterwards: one wants
 * the rows in use blanked, the other wants the cells below them untouched.
 */
#include "reader_checks.h"

#include "harness.h"

namespace tessel::fuzz {

namespace {

constexpr uint8_t carriage_return_code = 13;
constexpr uint8_t link_marker_code = 15;
constexpr uint16_t end_mark = 65520;

} // namespace

HARNESS_ONLY void check_index(const DocumentBlock& block, const DocumentIndex& index,
                              bool printer_setting, bool file_setting) {
    const uint8_t* text = block.text_area;
    const uint32_t text_end = stored_length_of(block) - 1u;
    uint32_t text_start = 1;
    bool printer = printer_setting;
    bool file = file_setting;
    const uint8_t first = text[0];
    if (first == '#' || first == 'f' || first == 'p') {
        // Leaves text_start just past the header's CR, or at text_end + 1 when it has none: "#AB"
        // and a CR give 5.
        while (text_start < text_end && text[text_start - 1] != carriage_return_code) {
            ++text_start;
        }
        ++text_start;
        printer = first == 'p';
        file = first == 'f';
    }
    check(index.text_start == text_start, "index: text start");
    check(index.text_end == text_end, "index: text end");
    check(index.print_to_printer_allowed == printer, "index: print to printer allowed");
    check(index.print_to_file_allowed == file, "index: print to file allowed");

    // n is the number of the last line table entry checked, counted from 1. For "A", CR, "B" the
    // entries are 1, 3 and 4, so n ends at 3 and the line count is 2.
    uint32_t n = 1;
    uint32_t picks = 0;
    check(index.line_table[1] == text_start, "index: line table entry 1");
    for (uint32_t j = text_start; j <= text_end; ++j) {
        const uint8_t c = text[j - 1];
        if (c == carriage_return_code) {
            ++n;
            check(index.line_table[n] == j + 1, "index: line table entry after a CR");
        } else if (n < 100 && c == link_marker_code && picks < pick_table_entries) {
            ++picks;
            check(index.pick_table[picks] == j, "index: pick table entry");
        }
    }
    // A document that is only a header skips this: n stays 1 and the line count is 0.
    if (text_start <= text_end && text[text_end - 1] != carriage_return_code) {
        ++n; // the last line has no CR of its own and is counted
        check(index.line_table[n] == text_end + 1, "index: entry past an unterminated line");
    }
    check(index.pick_count == picks, "index: pick count");
    check(index.line_count == n - 1, "index: line count");
    check(index.line_table[n + 1] == end_mark, "index: end mark after the entry past the end");
}

HARNESS_ONLY void check_exit(FakePlatform& fake, int rows, int exit_code) {
    check(exit_code == 0, "the exit code after Esc is not 0");
    check(!fake.bright_background, "bright background left on at the exit");
    check(fake.cursor_visible, "the cursor is hidden at the exit");
    Console& console = fake.platform().console;
    check(console.cursor_column() == 1 && console.cursor_row() == 1,
          "the cursor is not at the top left at the exit");
    const ScreenBuffer& buffer = fake.platform().video.screen_buffer();
    for (int i = 0; i < rows * screen_columns; ++i) {
        check(buffer.cells[i] == Cell{' ', 0x07}, "a cell not blanked at the exit");
    }
}

HARNESS_ONLY void check_outside_screen(FakePlatform& fake, int rows) {
    const ScreenBuffer& buffer = fake.platform().video.screen_buffer();
    // A cell never written still equals a default Cell, which differs from the blank that
    // check_exit expects.
    for (int i = rows * screen_columns; i < most_screen_rows * screen_columns; ++i) {
        check(buffer.cells[i] == Cell{}, "a cell below the screen's last row was written");
    }
}

} // namespace tessel::fuzz
