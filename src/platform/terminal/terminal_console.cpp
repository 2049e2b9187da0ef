#include "platform/terminal/terminal_console.h"

namespace tessel {

void TerminalConsole::reset_window() {
    window_top_ = 1;
    window_bottom_ = model_.rows;
}

void TerminalConsole::set_window(uint8_t top_row, uint8_t bottom_row) {
    if (top_row < 1 || top_row > bottom_row || bottom_row > model_.rows) {
        return;
    }
    window_top_ = top_row;
    window_bottom_ = bottom_row;
    model_.cursor_column = 1;
    model_.cursor_row = window_top_;
}

uint8_t TerminalConsole::cursor_row() {
    return static_cast<uint8_t>(model_.cursor_row - window_top_ + 1);
}

void TerminalConsole::insert_line() {
    const int row = model_.cursor_row;
    terminal_.scroll_rows(row, window_bottom_, false, attribute_);
    for (int r = window_bottom_; r > row; --r) {
        copy_row(r - 1, r);
    }
    blank_row(row);
}

void TerminalConsole::delete_line() {
    const int row = model_.cursor_row;
    terminal_.scroll_rows(row, window_bottom_, true, attribute_);
    for (int r = row; r < window_bottom_; ++r) {
        copy_row(r + 1, r);
    }
    blank_row(window_bottom_);
}

void TerminalConsole::go_to(uint8_t column, uint8_t row) {
    if (column < 1 || column > screen_columns || row < 1 ||
        row > window_bottom_ - window_top_ + 1) {
        return;
    }
    model_.cursor_column = column;
    model_.cursor_row = window_top_ + row - 1;
}

void TerminalConsole::write_text(const ShortString& text) {
    if (!terminal_.full_screen()) {
        if (screen_untouched()) {
            terminal_.write_line_mode(text);
            return;
        }
        terminal_.begin_full_screen();
    }
    for (int i = 0; i < text.length(); ++i) {
        const uint8_t byte = text[i];
        if (byte == 7) {
            terminal_.ring_bell();
        } else if (byte == 13) {
            model_.cursor_column = 1;
        } else if (byte == 10) {
            if (model_.cursor_row < window_bottom_) {
                ++model_.cursor_row;
            }
        } else {
            model_.cell(model_.cursor_column, model_.cursor_row) = Cell{byte, attribute_};
            if (model_.cursor_column < screen_columns) {
                ++model_.cursor_column;
            }
        }
    }
}

void TerminalConsole::blank_row(int row) {
    for (int column = 1; column <= screen_columns; ++column) {
        model_.cell(column, row) = Cell{' ', attribute_};
    }
}

void TerminalConsole::copy_row(int from, int to) {
    for (int column = 1; column <= screen_columns; ++column) {
        model_.cell(column, to) = model_.cell(column, from);
    }
}

bool TerminalConsole::screen_untouched() const {
    const Cell untouched{};
    for (int i = 0; i < model_.rows * screen_columns; ++i) {
        if (!(model_.buffer.cells[i] == untouched)) {
            return false;
        }
    }
    return true;
}

} // namespace tessel
