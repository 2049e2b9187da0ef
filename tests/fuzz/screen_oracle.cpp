/*
 * Works out the characters the screen should show from the document and the index, and compares
 * them with the fake's live screen buffer. Each check starts at the bottom row: if that is the key
 * loop's command bar, the line number in it selects the document lines the text window must hold.
 * Expected rows are drawn once and kept, so the document and the index must not change during a
 * session.
 */
#include "screen_oracle.h"

#include "harness.h"

#include <cstdio>

namespace tessel::fuzz {

namespace {

constexpr uint8_t carriage_return_code = 13;
constexpr uint8_t link_marker_code = 15;

// Characters past the screen width are dropped, so a long line is cut, not wrapped.
void put(std::string& row, uint8_t c) {
    if (row.size() < screen_columns) {
        row.push_back(static_cast<char>(c));
    }
}

std::string padded(std::string row) {
    row.resize(screen_columns, ' ');
    return row;
}

} // namespace

HARNESS_ONLY void ScreenOracle::check_screen() {
    if (!is_key_loop_bar() || row_holds(22, 26, "- Press any key to exit help -")) {
        return; // a dialog, a notice or the help screen holds the screen
    }
    const int window = rows_ - 2;
    const Cell* bar = row_cells(rows_);
    int bottom_line = 0;
    // is_key_loop_bar has let only digits and blanks through, so each cell that is not blank adds
    // one digit. Four blanks give 0, which fails the check below.
    for (int column = 75; column < 79; ++column) {
        if (bar[column].character != ' ') {
            bottom_line = bottom_line * 10 + (bar[column].character - '0');
        }
    }
    check(bottom_line >= window, "the bottom line is less than the window height");
    check(!fake_.cursor_visible, "the cursor is shown while the key loop waits");
    for (int column = 0; column < screen_columns; ++column) {
        check(bar[column].attribute == bar[0].attribute, "the command bar is not in one attribute");
    }
    if (title_.empty()) {
        title_ = title_row();
    }
    check(row_holds(1, 1, title_), "the title row is not the header line's title");
    for (int row = 2; row <= rows_ - 1; ++row) {
        const std::string& expected = document_row(bottom_line - window + row - 1);
        if (!row_holds(row, 1, expected)) {
            std::fprintf(stderr, "row %d, bottom line %d:\nshown    |%s|\nexpected |%s|\n", row,
                         bottom_line, fake_.row_text(row).c_str(), expected.c_str());
            fail("the text window does not show the lines the position indicator names");
        }
    }
}

// Rows and columns count from 1. Nothing here stops at the end of the row, so the text must fit
// between the column and the right edge.
HARNESS_ONLY bool ScreenOracle::row_holds(int row, int column, std::string_view text) const {
    const Cell* cells = row_cells(row) + column - 1;
    for (size_t i = 0; i < text.size(); ++i) {
        if (cells[i].character != static_cast<uint8_t>(text[i])) {
            return false;
        }
    }
    return true;
}

HARNESS_ONLY bool ScreenOracle::is_key_loop_bar() const {
    const Cell* bar = row_cells(rows_);
    for (int column = 75; column < 79; ++column) {
        const uint8_t c = bar[column].character;
        if (c != ' ' && (c < '0' || c > '9')) {
            return false;
        }
    }
    return (row_holds(rows_, 1, " More..") || row_holds(rows_, 1, " End   ")) &&
           row_holds(rows_, 18, "<F>ind, <R>epeat, ") && bar[79].character == ' ';
}

uint8_t ScreenOracle::character(uint32_t position) const {
    return position >= 1 && position <= text_area_size ? block_.text_area[position - 1] : ' ';
}

std::string ScreenOracle::title_row() const {
    if (index_.text_start <= 1) {
        return std::string(screen_columns, ' '); // never written
    }
    std::string row;
    // Position 1 holds the header character, which is not part of the title. A tab gives eight
    // blanks wherever it stands, not a move to a tab stop.
    for (uint32_t p = 2; p < index_.text_start && character(p) != carriage_return_code; ++p) {
        if (character(p) == 9) {
            for (int i = 0; i < 8; ++i) {
                put(row, ' ');
            }
        } else {
            put(row, character(p));
        }
    }
    return padded(row);
}

HARNESS_ONLY const std::string& ScreenOracle::document_row(int line) {
    if (line < 1 || line > index_.line_count) {
        line = 0;
    }
    std::string& row = rows_drawn_[line];
    // draw_line pads every row to the full width, so an empty string can only mean a line not
    // drawn yet.
    if (row.empty()) {
        row = draw_line(line);
    }
    return row;
}

std::string ScreenOracle::draw_line(int line) const {
    std::string row;
    if (line == 0) {
        return padded(row);
    }
    for (uint32_t p = index_.line_table[line];
         p <= index_.text_end && character(p) != carriage_return_code; ++p) {
        const uint8_t c = character(p);
        if (c == 9) {
            for (int i = 0; i < 8; ++i) {
                put(row, ' ');
            }
        } else if (c == link_marker_code) {
            // The digits after a link marker are not shown: marker, '1', '2', 'X' gives just X,
            // since the outer ++p steps past the last digit.
            while (p + 1 <= index_.text_end && character(p + 1) >= '0' && character(p + 1) <= '9') {
                ++p;
            }
        } else if (!(c == 3 || c == 4 || c == 5 || c == 6 || c == 16 || c == 17)) {
            put(row, c);
        }
    }
    return padded(row);
}

} // namespace tessel::fuzz
