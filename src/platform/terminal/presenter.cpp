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
    screen_ = newterm(nullptr, output_.open(), stdin);
    if (screen_ == nullptr) {
        output_.close();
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
    // Pair 0 is the terminal's own colours: the final blank and the columns right of the
    // screen use them, and every cell has a pair of its own.
    if (depth != ColourDepth::monochrome) {
        use_default_colors();
    }
    looks_.begin(depth, utf8);
    output_.take_resets();
    wgetbkgrnd(stdscr, &default_background_);
    cursor_shape_ = cursor_shape;
    cursor_shape_reset_ = cursor_shape_reset;
    cursor_shape_set_ = false;
    cursor_shape_due_ = false;
    cursor_shown_ = -1;
    background_due_ = true;
    forget_rows();
    return true;
}

void Presenter::present() {
    if (screen_ == nullptr) {
        return;
    }
    follow_bright_background();
    if (background_due_) {
        take_background();
    }
    give_changes();
    place_cursor();
    wnoutrefresh(stdscr);
    output_.update();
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
    if (!looks_.make_background(blank_attribute, blank_character)) {
        looks_.make(blank, blank_character);
    }
    wbkgrndset(stdscr, &blank_character);
    wsetscrreg(stdscr, top - 1, bottom - 1);
    wscrl(stdscr, up ? 1 : -1);
    wsetscrreg(stdscr, 0, getmaxy(stdscr) - 1);
    const int new_row = up ? bottom : top;
    keep_own_colours_beyond(new_row);
    wbkgrndset(stdscr, &screen_background_);
    Cell* rows = mirror_ + (top - 1) * screen_columns;
    const int moved = (bottom - top) * screen_columns;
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
    // The terminal is cleared and drawn again, in the background of what it is to show.
    clearok(curscr, TRUE);
    background_due_ = true;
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
    // The last blank is in the terminal's own colours.
    wbkgrndset(stdscr, &default_background_);
    wattrset(stdscr, A_NORMAL);
    werase(stdscr);
    wmove(stdscr, 0, 0);
    leaveok(stdscr, FALSE);
    curs_set(1);
    wnoutrefresh(stdscr);
    output_.update();
    output_.release();
    if (cursor_shape_set_ && !cursor_shape_reset_.empty()) {
        write_capability(cursor_shape_reset_.c_str());
    }
    endwin();
    delscreen(screen_);
    screen_ = nullptr;
    output_.close();
}

void Presenter::follow_bright_background() {
    if (looks_.bright_background() == model_.bright_background) {
        return;
    }
    looks_.set_bright_background(model_.bright_background);
    // The background keeps its attribute, in that attribute's new look.
    has_background_ =
        has_background_ && looks_.make_background(background_attribute_, screen_background_);
    if (!has_background_) {
        screen_background_ = default_background_;
    }
    wbkgrndset(stdscr, &screen_background_);
    forget_rows();
}

void Presenter::take_background() {
    int counts[256] = {};
    const int rows = shown_rows();
    for (int i = 0; i < rows * screen_columns; ++i) {
        ++counts[model_.buffer.cells[i].attribute];
    }
    int commonest = 0;
    for (int attribute = 1; attribute < 256; ++attribute) {
        if (counts[attribute] > counts[commonest]) {
            commonest = attribute;
        }
    }
    background_attribute_ = static_cast<uint8_t>(commonest);
    background_due_ = false;
    // Only a terminal that erases in the current background colour shows such blanks free.
    has_background_ =
        tigetflag("bce") > 0 && looks_.make_background(background_attribute_, screen_background_);
    if (!has_background_) {
        // A blank in it would not look like the terminal's erased cells: no background.
        screen_background_ = default_background_;
        wbkgrndset(stdscr, &screen_background_);
        return;
    }
    // Curses' window and the mirror start as blanks in the background, made by curses itself
    // exactly as it clears the terminal, so that it sees them as already shown.
    const Cell blank{' ', background_attribute_};
    wbkgrndset(stdscr, &screen_background_);
    werase(stdscr);
    // Rows and columns beyond the screen's stay in the terminal's own colours.
    wbkgrndset(stdscr, &default_background_);
    for (int row = 0; row < getmaxy(stdscr); ++row) {
        if (row >= rows || getmaxx(stdscr) > screen_columns) {
            wmove(stdscr, row, row >= rows ? 0 : screen_columns);
            wclrtoeol(stdscr);
        }
    }
    wbkgrndset(stdscr, &screen_background_);
    for (int i = 0; i < rows * screen_columns; ++i) {
        mirror_[i] = blank;
    }
    for (int row = 0; row < rows; ++row) {
        row_known_[row] = true;
    }
}

void Presenter::give_changes() {
    follow_bright_background();
    const int rows = shown_rows();
    const int columns = shown_columns();
    for (int row = 1; row <= rows; ++row) {
        const Cell* cells = &model_.cell(1, row);
        const Cell* given = mirror_ + (row - 1) * screen_columns;
        // The row's closing blanks in the background are erased by curses rather than given
        // (see give_blanks).
        const int blanks_from = closing_blanks(cells, columns);
        if (!row_known_[row - 1]) {
            give_cells(row, 1, blanks_from);
            if (blanks_from < columns) {
                give_blanks(row, blanks_from + 1);
            }
            row_known_[row - 1] = true;
            continue;
        }
        int column = 0;
        while (column < columns) {
            if (cells[column] == given[column]) {
                ++column;
                continue;
            }
            if (column >= blanks_from) {
                give_blanks(row, column + 1);
                break;
            }
            int end = column + 1;
            while (end < blanks_from && !(cells[end] == given[end])) {
                ++end;
            }
            give_cells(row, column + 1, end - column);
            column = end;
        }
    }
}

int Presenter::closing_blanks(const Cell* cells, int columns) const {
    if (!has_background_) {
        return columns;
    }
    const Cell blank{' ', background_attribute_};
    int from = columns;
    while (from > 0 && cells[from - 1] == blank) {
        --from;
    }
    return from;
}

void Presenter::give_cells(int row, int first_column, int count) {
    if (count <= 0) {
        return;
    }
    cchar_t characters[screen_columns];
    const Cell* cells = &model_.cell(first_column, row);
    Cell* given = mirror_ + (row - 1) * screen_columns + first_column - 1;
    for (int i = 0; i < count; ++i) {
        looks_.make(cells[i], characters[i]);
        given[i] = cells[i];
    }
    mvwadd_wchnstr(stdscr, row - 1, first_column - 1, characters, count);
}

void Presenter::keep_own_colours_beyond(int row) {
    if (getmaxx(stdscr) > screen_columns) {
        wbkgrndset(stdscr, &default_background_);
        wmove(stdscr, row - 1, screen_columns);
        wclrtoeol(stdscr);
    }
}

void Presenter::give_blanks(int row, int first_column) {
    wmove(stdscr, row - 1, first_column - 1);
    wclrtoeol(stdscr);
    keep_own_colours_beyond(row);
    wbkgrndset(stdscr, &screen_background_);
    Cell* given = mirror_ + (row - 1) * screen_columns;
    for (int column = first_column - 1; column < shown_columns(); ++column) {
        given[column] = Cell{' ', background_attribute_};
    }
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
