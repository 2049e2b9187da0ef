#pragma once
// The text window of a console over a screen of cells: the window's rows, the cursor within
// it, text written at the cursor in the current attribute, and line insert and delete as row
// copies. The cells, the row count and the cursor stay where the console's screen is read;
// `Position` is the type that screen keeps them in.

#include "common/short_string.h"
#include "platform/video.h"

#include <cstdint>

namespace tessel {

template <typename Position> struct TextWindow {
    TextWindow(ScreenBuffer& cells, const Position& screen_rows, Position& column, Position& row)
        : buffer(cells), rows(screen_rows), cursor_column(column), cursor_row(row),
          bottom(screen_rows) {}

    ScreenBuffer& buffer;
    const Position& rows;
    // The cursor, on the whole screen, 1-based.
    Position& cursor_column;
    Position& cursor_row;
    Position top = 1;
    Position bottom;
    uint8_t attribute = 0x07;

    // The window becomes the whole screen.
    void reset_window() {
        top = 1;
        bottom = rows;
    }

    // The window moves to `top_row`..`bottom_row` and the cursor to its top-left corner; rows
    // that do not make a window on the screen are ignored.
    void set_window(uint8_t top_row, uint8_t bottom_row) {
        if (top_row < 1 || top_row > bottom_row || bottom_row > rows) {
            return;
        }
        top = top_row;
        bottom = bottom_row;
        cursor_column = 1;
        cursor_row = top;
    }

    uint8_t window_cursor_row() const { return static_cast<uint8_t>(cursor_row - top + 1); }

    void go_to(uint8_t column, uint8_t row) {
        if (column < 1 || column > screen_columns || row < 1 || row > bottom - top + 1) {
            return;
        }
        cursor_column = column;
        cursor_row = static_cast<Position>(top + row - 1);
    }

    void insert_line() {
        const int row = cursor_row;
        for (int r = bottom; r > row; --r) {
            copy_row(r - 1, r);
        }
        blank_row(row);
    }

    void delete_line() {
        const int row = cursor_row;
        for (int r = row; r < bottom; ++r) {
            copy_row(r + 1, r);
        }
        blank_row(bottom);
    }

    // Bell (through `ring_bell`), CR and LF as line control (LF stops at the window's last
    // row); every other byte is stored at the cursor, which stops at column 80.
    template <typename RingBell> void write_text(const ShortString& text, RingBell ring_bell) {
        for (int i = 0; i < text.length(); ++i) {
            const uint8_t byte = text[i];
            if (byte == 7) {
                ring_bell();
            } else if (byte == 13) {
                cursor_column = 1;
            } else if (byte == 10) {
                if (cursor_row < bottom) {
                    ++cursor_row;
                }
            } else {
                cell(cursor_column, cursor_row) = Cell{byte, attribute};
                if (cursor_column < screen_columns) {
                    ++cursor_column;
                }
            }
        }
    }

    Cell& cell(int column, int row) {
        return buffer.cells[(row - 1) * screen_columns + (column - 1)];
    }

    void blank_row(int row) {
        for (int column = 1; column <= screen_columns; ++column) {
            cell(column, row) = Cell{' ', attribute};
        }
    }

    void copy_row(int from, int to) {
        for (int column = 1; column <= screen_columns; ++column) {
            cell(column, to) = cell(column, from);
        }
    }
};

} // namespace tessel
