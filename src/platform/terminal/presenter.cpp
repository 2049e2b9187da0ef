#include "platform/terminal/presenter.h"

#include "common/code_pages.h"
#include "platform/terminal/control_sequences.h"
#include "platform/terminal/glyphs.h"
#include "platform/terminal/terminal_size.h"

#include <cstdio>
#include <cstring>

namespace tessel {

namespace {

constexpr int most_pending_scrolls = 8;

} // namespace

void Presenter::start(const TerminalTraits& traits, int columns, int rows) {
    if (active_) {
        return;
    }
    traits_ = traits;
    active_ = true;
    bright_background_ = model_.bright_background;
    for (int byte = 0; byte < 256; ++byte) {
        // Byte 0 shows as a blank.
        const auto character = static_cast<uint8_t>(byte);
        int length = 1;
        if (byte == 0) {
            glyphs_[byte][0] = ' ';
        } else if (traits_.utf8) {
            length = encode_utf8(glyph_of(character, *model_.code_page), glyphs_[byte]);
        } else {
            glyphs_[byte][0] = ascii_stand_in(character, *model_.code_page);
        }
        glyph_lengths_[byte] = static_cast<uint8_t>(length);
    }
    take_looks();
    std::snprintf(crash_restore_, sizeof crash_restore_, "%s%s%s%s%s\r\n", control::whole_region,
                  control::attributes_reset, control::cursor_shown,
                  traits_.cursor_shape ? control::cursor_shape_reset : "",
                  control::full_screen_end);
    writer_.forget();
    writer_.assume_whole_region();
    writer_.control(control::full_screen_start);
    cursor_shown_ = 0;
    cursor_shape_set_ = false;
    resize_to(columns, rows);
}

void Presenter::resize_to(int columns, int rows) {
    writer_.set_size(columns, rows);
    too_small_ = columns < fewest_terminal_columns || rows < fewest_terminal_rows;
    too_small_shown_ = false;
    repaint_due_ = true;
    pending_count_ = 0;
}

void Presenter::take_looks() {
    for (int attribute = 0; attribute < 256; ++attribute) {
        looks_[attribute] =
            look_of(static_cast<uint8_t>(attribute), traits_.depth, bright_background_);
    }
}

void Presenter::present() {
    if (!active_) {
        return;
    }
    if (too_small_) {
        if (!too_small_shown_) {
            show_too_small();
        }
        writer_.flush();
        return;
    }
    if (model_.bright_background != bright_background_) {
        bright_background_ = model_.bright_background;
        take_looks();
        for (bool& known : row_known_) {
            known = false;
        }
    }
    if (cursor_shown_ != 0 && !cursor_ends_shown()) {
        // Hidden before anything is drawn, not after.
        writer_.hide_cursor();
        cursor_shown_ = 0;
    }
    if (repaint_due_) {
        repaint();
    }
    const int rows = shown_rows();
    if (pending_count_ > 0) {
        int top = pending_[0].top;
        int bottom = pending_[0].bottom;
        for (int i = 1; i < pending_count_; ++i) {
            top = pending_[i].top < top ? pending_[i].top : top;
            bottom = pending_[i].bottom > bottom ? pending_[i].bottom : bottom;
        }
        // Whatever can be drawn in the look the terminal is in comes first: the scrolls where
        // they fill in it, else the rows outside the scrolling (as after a line step that
        // ended in the command bar).
        if (writer_.look_known() && writer_.look() == looks_[pending_[0].attribute]) {
            send_scrolls();
            write_rows(1, rows);
        } else {
            write_rows(1, top - 1);
            write_rows(bottom + 1, rows);
            send_scrolls();
            write_rows(top, bottom);
        }
    } else {
        write_rows(1, rows);
    }
    place_cursor();
    writer_.flush();
}

void Presenter::scroll_rows(int top, int bottom, bool up, uint8_t blank_attribute) {
    if (!active_ || too_small_ || repaint_due_ || top < 1 || bottom > model_.rows || top > bottom) {
        return;
    }
    if (top == bottom || bottom > writer_.rows()) {
        // Not all on the terminal: those rows are simply drawn again.
        for (int row = top; row <= bottom; ++row) {
            row_known_[row - 1] = false;
        }
        return;
    }
    Cell* rows = shown_ + (top - 1) * screen_columns;
    const int moved = (bottom - top) * screen_columns;
    if (up) {
        std::memmove(rows, rows + screen_columns, static_cast<size_t>(moved) * sizeof(Cell));
        std::memmove(row_known_ + top - 1, row_known_ + top, static_cast<size_t>(bottom - top));
        std::memmove(beyond_filled_ + top - 1, beyond_filled_ + top,
                     static_cast<size_t>(bottom - top));
    } else {
        std::memmove(rows + screen_columns, rows, static_cast<size_t>(moved) * sizeof(Cell));
        std::memmove(row_known_ + top, row_known_ + top - 1, static_cast<size_t>(bottom - top));
        std::memmove(beyond_filled_ + top, beyond_filled_ + top - 1,
                     static_cast<size_t>(bottom - top));
    }
    // What a terminal fills the row that comes in with differs (the current background, or
    // its own as kitty does): its cells are all written, or erased in its look, afterwards.
    // Columns right of the screen's 80 may have taken the window's colours too.
    const int incoming = up ? bottom : top;
    row_known_[incoming - 1] = false;
    beyond_filled_[incoming - 1] = writer_.columns() > screen_columns;
    if (pending_count_ == most_pending_scrolls) {
        send_scrolls();
    }
    pending_[pending_count_++] = PendingScroll{top, bottom, up, blank_attribute};
}

void Presenter::send_scrolls() {
    for (int i = 0; i < pending_count_; ++i) {
        const PendingScroll& scroll = pending_[i];
        if (!writer_.region_is(scroll.top, scroll.bottom)) {
            writer_.set_region(scroll.top, scroll.bottom);
        }
        const int row = scroll.up ? scroll.bottom : scroll.top;
        const int column = writer_.cursor_column() != 0 ? writer_.cursor_column() : 1;
        writer_.move_to(column, row);
        // In the window's colours, whatever the terminal fills with.
        writer_.set_look(looks_[scroll.attribute]);
        if (scroll.up) {
            writer_.scroll_up_at_bottom();
        } else {
            writer_.scroll_down_at_top();
        }
    }
    pending_count_ = 0;
}

void Presenter::resize(int columns, int rows) {
    if (!active_) {
        return;
    }
    writer_.forget();
    cursor_shown_ = -1;
    resize_to(columns, rows);
    present();
}

void Presenter::take_again() {
    if (!active_) {
        return;
    }
    writer_.forget();
    writer_.control(control::full_screen_start);
    cursor_shown_ = 0;
    cursor_shape_set_ = false;
    resize_to(writer_.columns(), writer_.rows());
    present();
}

void Presenter::repaint() {
    repaint_due_ = false;
    pending_count_ = 0;
    if (!writer_.region_is(1, writer_.rows())) {
        writer_.set_region(0, 0);
    }
    const int rows = shown_rows();
    const bool wide = writer_.columns() > screen_columns;
    // The screen is cleared in the look of the commonest blank that erasing can make, so
    // that no such blank is sent; columns right of the screen's 80 stay the terminal's own.
    int counts[256] = {};
    for (int i = 0; i < rows * screen_columns; ++i) {
        ++counts[model_.buffer.cells[i].attribute];
    }
    int background = -1;
    for (int attribute = 0; attribute < 256; ++attribute) {
        if (erasable(static_cast<uint8_t>(attribute)) &&
            (background < 0 || counts[attribute] > counts[background])) {
            background = attribute;
        }
    }
    if (wide || background < 0) {
        writer_.set_look(CellLook{});
        writer_.erase_screen();
        for (int row = 0; row < most_screen_rows; ++row) {
            row_known_[row] = false;
            beyond_filled_[row] = false;
        }
        return;
    }
    writer_.set_look(looks_[background]);
    writer_.erase_screen();
    const Cell blank{' ', static_cast<uint8_t>(background)};
    for (int i = 0; i < rows * screen_columns; ++i) {
        shown_[i] = blank;
    }
    for (int row = 0; row < most_screen_rows; ++row) {
        row_known_[row] = row < rows;
        beyond_filled_[row] = false;
    }
    if (writer_.rows() > rows && !(looks_[background] == CellLook{})) {
        // The rows below the screen's stay in the terminal's own colours.
        writer_.move_to(1, rows + 1);
        writer_.set_look(CellLook{});
        writer_.erase_below();
    }
}

void Presenter::show_too_small() {
    too_small_shown_ = true;
    writer_.set_look(CellLook{});
    writer_.erase_screen();
    writer_.cursor_home();
    if (cursor_shown_ != 0) {
        writer_.hide_cursor();
        cursor_shown_ = 0;
    }
    char line[96];
    too_small_line(line, writer_.columns(), writer_.rows());
    writer_.control(line);
    writer_.forget();
}

void Presenter::write_rows(int first, int last) {
    for (int row = first; row <= last; ++row) {
        write_row(row);
    }
}

void Presenter::write_row(int row) {
    const Cell* cells = &model_.cell(1, row);
    Cell* shown = shown_ + (row - 1) * screen_columns;
    const bool known = row_known_[row - 1];
    const bool wide = writer_.columns() > screen_columns;
    // Where the row's closing blanks begin, when erasing can make them (only where the row
    // ends the terminal's: an erase reaches to the terminal's edge).
    int blanks_from = screen_columns + 1;
    const Cell last = cells[screen_columns - 1];
    if (!wide && last.character == ' ' && erasable(last.attribute)) {
        blanks_from = screen_columns;
        while (blanks_from > 1 && cells[blanks_from - 2] == last) {
            --blanks_from;
        }
    }
    for (int column = 1; column <= screen_columns; ++column) {
        if (known && cells[column - 1] == shown[column - 1]) {
            continue;
        }
        if (column >= blanks_from) {
            int differing = 0;
            for (int c = column; c <= screen_columns; ++c) {
                differing += known && cells[c - 1] == shown[c - 1] ? 0 : 1;
            }
            if (differing > 3) {
                go_to_cell(column, row, known, looks_[last.attribute]);
                writer_.set_look(looks_[last.attribute]);
                writer_.erase_row_rest();
                for (int c = column; c <= screen_columns; ++c) {
                    shown[c - 1] = last;
                }
                break;
            }
        }
        go_to_cell(column, row, known, looks_[cells[column - 1].attribute]);
        put_cell(column, row);
    }
    row_known_[row - 1] = true;
    if (wide && beyond_filled_[row - 1]) {
        writer_.move_to(screen_columns + 1, row);
        writer_.set_look(CellLook{});
        writer_.erase_row_rest();
        beyond_filled_[row - 1] = false;
    }
}

int Presenter::resend_cost(int first, int last, int row, const CellLook& look) const {
    const Cell* cells = &model_.cell(1, row);
    const Cell* shown = shown_ + (row - 1) * screen_columns;
    int cost = 0;
    for (int column = first; column <= last; ++column) {
        const Cell& cell = cells[column - 1];
        if (!(cell == shown[column - 1]) || !(looks_[cell.attribute] == look)) {
            return -1;
        }
        cost += glyph_lengths_[cell.character];
    }
    return cost;
}

void Presenter::resend(int first, int last, int row, const CellLook& look) {
    writer_.set_look(look);
    for (int column = first; column <= last; ++column) {
        const uint8_t character = model_.cell(column, row).character;
        writer_.put(glyphs_[character], glyph_lengths_[character]);
    }
}

void Presenter::go_to_cell(int column, int row, bool known, const CellLook& look) {
    const int move = writer_.move_cost(column, row);
    if (!known || move == 0) {
        writer_.move_to(column, row);
        return;
    }
    // The cells on the way are shown as they are: sent again in the look that the cell to be
    // written sets anyway, from the cursor or from the row's start, they may be the shorter
    // move.
    const int from = writer_.cursor_column();
    const bool on_row = writer_.cursor_row() == row && from != 0;
    const int onwards = on_row && from < column ? resend_cost(from, column - 1, row, look) : -1;
    const int from_start = column > 1 ? resend_cost(1, column - 1, row, look) : -1;
    const int from_start_cost = from_start < 0 ? -1 : writer_.move_cost(1, row) + from_start;
    if (onwards >= 0 && onwards <= move && (from_start_cost < 0 || onwards <= from_start_cost)) {
        resend(from, column - 1, row, look);
    } else if (from_start_cost >= 0 && from_start_cost < move) {
        writer_.move_to(1, row);
        resend(1, column - 1, row, look);
    } else {
        writer_.move_to(column, row);
    }
}

void Presenter::put_cell(int column, int row) {
    const Cell& cell = model_.cell(column, row);
    writer_.set_look(looks_[cell.attribute]);
    writer_.put(glyphs_[cell.character], glyph_lengths_[cell.character]);
    shown_[(row - 1) * screen_columns + column - 1] = cell;
}

bool Presenter::cursor_ends_shown() const {
    const bool on_screen = model_.cursor_row >= 1 && model_.cursor_row <= shown_rows() &&
                           model_.cursor_column >= 1 && model_.cursor_column <= screen_columns;
    return model_.cursor_visible && on_screen;
}

void Presenter::place_cursor() {
    if (cursor_ends_shown()) {
        writer_.move_to(model_.cursor_column, model_.cursor_row);
        if (cursor_shown_ != 1) {
            writer_.show_cursor();
            cursor_shown_ = 1;
            if (traits_.cursor_shape && !cursor_shape_set_) {
                writer_.control(control::cursor_underline);
                cursor_shape_set_ = true;
            }
        }
    } else if (cursor_shown_ != 0) {
        writer_.hide_cursor();
        cursor_shown_ = 0;
    }
}

void Presenter::ring_bell() {
    if (active_) {
        writer_.bell();
    }
}

void Presenter::stop() {
    if (!active_) {
        return;
    }
    give_back();
    active_ = false;
}

void Presenter::give_back() {
    if (!active_) {
        return;
    }
    pending_count_ = 0;
    if (!writer_.region_is(1, writer_.rows())) {
        writer_.set_region(0, 0);
    }
    writer_.set_look(CellLook{});
    writer_.erase_screen();
    // The cursor ends in the top-left corner, also where there is no alternate screen.
    writer_.cursor_home();
    if (cursor_shown_ != 1) {
        writer_.show_cursor();
    }
    if (cursor_shape_set_) {
        writer_.control(control::cursor_shape_reset);
    }
    writer_.control(control::full_screen_end);
    writer_.flush();
    cursor_shown_ = 1;
    cursor_shape_set_ = false;
}

bool Presenter::erasable(uint8_t attribute) const {
    const CellLook& look = looks_[attribute];
    return !look.underline && !look.reverse && (traits_.erase_fills || look.background < 0);
}

int Presenter::shown_rows() const {
    return writer_.rows() < model_.rows ? writer_.rows() : model_.rows;
}

} // namespace tessel
