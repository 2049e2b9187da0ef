#include "platform/web/web_screen.h"

#include "platform/web/web_imports.h"

namespace tessel::web {

WebConsole::WebConsole(WebScreen& screen) : screen_(screen), window_bottom_(screen.rows) {}

Cell& WebConsole::cell(int column, int row) {
    return screen_.buffer.cells[(row - 1) * screen_columns + (column - 1)];
}

void WebConsole::set_window(uint8_t top_row, uint8_t bottom_row) {
    if (top_row < 1 || top_row > bottom_row || bottom_row > screen_.rows) {
        return;
    }
    window_top_ = top_row;
    window_bottom_ = bottom_row;
    screen_.cursor_column = 1;
    screen_.cursor_row = window_top_;
}

uint8_t WebConsole::cursor_row() {
    return static_cast<uint8_t>(screen_.cursor_row - window_top_ + 1);
}

void WebConsole::insert_line() {
    const int row = screen_.cursor_row;
    for (int r = window_bottom_; r > row; --r) {
        copy_row(r - 1, r);
    }
    blank_row(row);
}

void WebConsole::delete_line() {
    const int row = screen_.cursor_row;
    for (int r = row; r < window_bottom_; ++r) {
        copy_row(r + 1, r);
    }
    blank_row(window_bottom_);
}

void WebConsole::go_to(uint8_t column, uint8_t row) {
    if (column < 1 || column > screen_columns || row < 1 ||
        row > window_bottom_ - window_top_ + 1) {
        return;
    }
    screen_.cursor_column = column;
    screen_.cursor_row = static_cast<uint8_t>(window_top_ + row - 1);
}

void WebConsole::write_text(const ShortString& text) {
    for (int i = 0; i < text.length(); ++i) {
        const uint8_t byte = text[i];
        if (byte == 7) {
            host_bell();
        } else if (byte == 13) {
            screen_.cursor_column = 1;
        } else if (byte == 10) {
            if (screen_.cursor_row < window_bottom_) {
                ++screen_.cursor_row;
            }
        } else {
            cell(screen_.cursor_column, screen_.cursor_row) = Cell{byte, attribute_};
            if (screen_.cursor_column < screen_columns) {
                ++screen_.cursor_column;
            }
        }
    }
}

void WebConsole::set_cursor_shape(uint8_t start_line, uint8_t end_line) {
    screen_.cursor_shown = (start_line == 0 && end_line == 0) ? 0 : 1;
    screen_.cursor_start_line = start_line;
    screen_.cursor_end_line = end_line;
}

void WebConsole::blank_row(int row) {
    for (int column = 1; column <= screen_columns; ++column) {
        cell(column, row) = Cell{' ', attribute_};
    }
}

void WebConsole::copy_row(int from, int to) {
    for (int column = 1; column <= screen_columns; ++column) {
        cell(column, to) = cell(column, from);
    }
}

} // namespace tessel::web
