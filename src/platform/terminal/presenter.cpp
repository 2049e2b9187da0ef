#include "platform/terminal/presenter.h"

#include "platform/terminal/descriptor_writes.h"

#include <cstdio>
#include <cstring>
#include <sys/ioctl.h>
#include <unistd.h>

namespace tessel {

namespace {

// Sends a terminal capability straight to the terminal (curses has flushed its own output).
void write_capability(const char* text) {
    if (text != nullptr) {
        write_all(STDOUT_FILENO, reinterpret_cast<const uint8_t*>(text),
                  static_cast<int>(std::strlen(text)));
    }
}

} // namespace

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
    // Pair 0 is the terminal's own colours: cleared rows and the final blank use them, and
    // every cell has a pair of its own.
    if (depth != ColourDepth::monochrome) {
        use_default_colors();
    }
    looks_.begin(depth, utf8);
    wgetbkgrnd(stdscr, &default_background_);
    cursor_shape_ = cursor_shape;
    cursor_shape_reset_ = cursor_shape_reset;
    cursor_shape_set_ = false;
    cursor_shape_due_ = false;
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
    if (cursor_shape_due_) {
        // After curses has sent its own output; a blinking underline, as the PC shows it.
        write_capability(tiparm(cursor_shape_.c_str(), 3));
        cursor_shape_due_ = false;
        cursor_shape_set_ = true;
    }
}

void Presenter::scroll_rows(int top, int bottom, bool up, uint8_t blank_attribute) {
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
    // The row that comes in is blank in its own colours, so only its text is drawn after.
    const Cell blank{' ', blank_attribute};
    cchar_t blank_character;
    looks_.make(blank, blank_character);
    wbkgrndset(stdscr, &blank_character);
    wsetscrreg(stdscr, top - 1, bottom - 1);
    wscrl(stdscr, up ? 1 : -1);
    wsetscrreg(stdscr, 0, getmaxy(stdscr) - 1);
    wbkgrndset(stdscr, &default_background_);
    Cell* rows = mirror_ + (top - 1) * screen_columns;
    const int moved = (bottom - top) * screen_columns;
    const int new_row = up ? bottom : top;
    if (up) {
        for (int i = 0; i < moved; ++i) {
            rows[i] = rows[i + screen_columns];
        }
    } else {
        for (int i = moved - 1; i >= 0; --i) {
            rows[i + screen_columns] = rows[i];
        }
    }
    Cell* incoming = mirror_ + (new_row - 1) * screen_columns;
    for (int column = 0; column < screen_columns; ++column) {
        incoming[column] = blank;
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
    wnoutrefresh(stdscr);
    doupdate();
    if (cursor_shape_set_ && !cursor_shape_reset_.empty()) {
        write_capability(cursor_shape_reset_.c_str());
    }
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
            cursor_shape_due_ = true;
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
