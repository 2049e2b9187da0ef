#include "platform/terminal/presenter.h"

#include <cstdio>
#include <sys/ioctl.h>
#include <unistd.h>

namespace tessel {

bool Presenter::start(ColourDepth depth, bool utf8, const std::string& cursor_shape,
                      const std::string& cursor_shape_reset, std::string& why) {
    if (screen_ != nullptr) {
        return true;
    }
    // The size comes from the terminal itself, never from stale LINES and COLUMNS.
    use_env(TRUE);
    use_tioctl(TRUE);
    screen_ = newterm(nullptr, stdout, stdin);
    if (screen_ == nullptr) {
        why = "cannot start full-screen mode on this terminal";
        return false;
    }
    set_term(screen_);
    nonl();
    intrflush(stdscr, FALSE);
    // Always finish an update, even with keys waiting: a notice must show during its delay.
    typeahead(-1);
    idlok(stdscr, TRUE);
    scrollok(stdscr, TRUE);
    leaveok(stdscr, FALSE);
    if (depth != ColourDepth::monochrome && start_color() != OK) {
        depth = ColourDepth::monochrome;
    }
    looks_.begin(depth, utf8);
    cursor_shape_ = cursor_shape;
    cursor_shape_reset_ = cursor_shape_reset;
    cursor_shape_set_ = false;
    cursor_shown_ = -1;
    forget_rows();
    return true;
}

void Presenter::present() {
    if (screen_ == nullptr) {
        return;
    }
    give_changes();
    place_cursor();
    wnoutrefresh(stdscr);
    doupdate();
}

void Presenter::scroll_rows(int top, int bottom, bool up) {
    if (screen_ == nullptr || top < 1 || bottom > model_.rows || top > bottom) {
        return;
    }
    give_changes();
    if (top == bottom || bottom > shown_rows() || shown_columns() < screen_columns) {
        // Not all on the terminal: those rows are simply drawn again.
        for (int row = top; row <= bottom; ++row) {
            row_known_[row - 1] = false;
        }
        return;
    }
    wsetscrreg(stdscr, top - 1, bottom - 1);
    wscrl(stdscr, up ? 1 : -1);
    wsetscrreg(stdscr, 0, getmaxy(stdscr) - 1);
    Cell* rows = mirror_ + (top - 1) * screen_columns;
    int moved = (bottom - top) * screen_columns;
    if (up) {
        for (int i = 0; i < moved; ++i) {
            rows[i] = rows[i + screen_columns];
        }
        row_known_[bottom - 1] = false;
    } else {
        for (int i = moved - 1; i >= 0; --i) {
            rows[i + screen_columns] = rows[i];
        }
        row_known_[top - 1] = false;
    }
}

void Presenter::resize() {
    if (screen_ == nullptr) {
        return;
    }
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        resize_term(size.ws_row, size.ws_col);
    }
    forget_rows();
    clearok(curscr, TRUE);
    cursor_shown_ = -1;
    present();
}

void Presenter::ring_bell() {
    if (screen_ != nullptr) {
        beep();
    }
}

void Presenter::stop() {
    if (screen_ == nullptr) {
        return;
    }
    wattrset(stdscr, A_NORMAL);
    werase(stdscr);
    wmove(stdscr, 0, 0);
    leaveok(stdscr, FALSE);
    curs_set(1);
    if (cursor_shape_set_ && !cursor_shape_reset_.empty()) {
        putp(cursor_shape_reset_.c_str());
    }
    wnoutrefresh(stdscr);
    doupdate();
    endwin();
    delscreen(screen_);
    screen_ = nullptr;
}

void Presenter::give_changes() {
    if (looks_.bright_background() != model_.bright_background) {
        looks_.set_bright_background(model_.bright_background);
        forget_rows();
    }
    const int rows = shown_rows();
    const int columns = shown_columns();
    for (int row = 1; row <= rows; ++row) {
        const Cell* cells = &model_.cell(1, row);
        const Cell* given = mirror_ + (row - 1) * screen_columns;
        if (!row_known_[row - 1]) {
            give_cells(row, 1, columns);
            row_known_[row - 1] = true;
            continue;
        }
        int column = 0;
        while (column < columns) {
            if (cells[column] == given[column]) {
                ++column;
                continue;
            }
            int end = column + 1;
            while (end < columns && !(cells[end] == given[end])) {
                ++end;
            }
            give_cells(row, column + 1, end - column);
            column = end;
        }
    }
}

void Presenter::give_cells(int row, int first_column, int count) {
    cchar_t characters[screen_columns];
    const Cell* cells = &model_.cell(first_column, row);
    Cell* given = mirror_ + (row - 1) * screen_columns + first_column - 1;
    for (int i = 0; i < count; ++i) {
        looks_.make(cells[i], characters[i]);
        given[i] = cells[i];
    }
    mvwadd_wchnstr(stdscr, row - 1, first_column - 1, characters, count);
}

void Presenter::place_cursor() {
    bool on_screen = model_.cursor_row >= 1 && model_.cursor_row <= shown_rows() &&
                     model_.cursor_column >= 1 && model_.cursor_column <= shown_columns();
    int shown = model_.cursor_visible && on_screen ? 1 : 0;
    if (shown != cursor_shown_) {
        curs_set(shown);
        leaveok(stdscr, shown ? FALSE : TRUE);
        if (shown && !cursor_shape_set_ && !cursor_shape_.empty()) {
            // A blinking underline, as the PC shows it.
            putp(tiparm(cursor_shape_.c_str(), 3));
            cursor_shape_set_ = true;
        }
        cursor_shown_ = shown;
    }
    if (shown) {
        wmove(stdscr, model_.cursor_row - 1, model_.cursor_column - 1);
    }
}

void Presenter::forget_rows() {
    for (bool& known : row_known_) {
        known = false;
    }
}

int Presenter::shown_rows() const {
    int lines = getmaxy(stdscr);
    return lines < model_.rows ? lines : model_.rows;
}

int Presenter::shown_columns() const {
    int columns = getmaxx(stdscr);
    return columns < screen_columns ? columns : screen_columns;
}

} // namespace tessel
