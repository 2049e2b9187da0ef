#pragma once
// Full-screen mode: brings the terminal up to date with the screen model through curses,
// giving curses only the cells that changed since they were last given (a mirror of what
// curses holds), and turning line inserts and deletes into terminal scrolling.

#include "platform/terminal/colours.h"
#include "platform/terminal/curses_looks.h"
#include "platform/terminal/screen_model.h"

#include <string>

namespace tessel {

class Presenter {
  public:
    explicit Presenter(const ScreenModel& model) : model_(model) {}
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    bool active() const { return screen_ != nullptr; }

    // Starts curses on the terminal (the alternate screen where there is one). `cursor_shape`
    // is the terminal's cursor-style capability with one parameter, or empty. False with
    // `why` when curses cannot start.
    bool start(ColourDepth depth, bool utf8, const std::string& cursor_shape,
               const std::string& cursor_shape_reset, std::string& why);
    // Brings the terminal up to date with the model, cursor included.
    void present();
    // Called before rows `top`..`bottom` (1-based) of the model move one row up (`up`) or
    // down: gives curses the rows as they are, then scrolls curses' copy and the mirror the
    // same way, so that the terminal scrolls and only the new row is drawn. The row that comes
    // in is blank in `blank_attribute`.
    void scroll_rows(int top, int bottom, bool up, uint8_t blank_attribute);
    // The terminal's size has changed: takes the new size and draws everything again.
    void resize();
    void ring_bell();
    // Blanks the screen, shows the cursor and ends curses (the alternate screen is left).
    void stop();

  private:
    // Gives curses every cell that differs from the mirror.
    void give_changes();
    void give_cells(int row, int first_column, int count);
    void place_cursor();
    void forget_rows();
    int shown_rows() const;
    int shown_columns() const;

    const ScreenModel& model_;
    CursesLooks looks_;
    struct screen* screen_ = nullptr;
    cchar_t default_background_{};
    std::string cursor_shape_;
    std::string cursor_shape_reset_;
    bool cursor_shape_set_ = false;
    bool cursor_shape_due_ = false;
    int cursor_shown_ = -1; // what curses was last told: 0 hidden, 1 shown, -1 nothing yet
    // What curses has been given, row by row; a row not known is given whole.
    Cell mirror_[most_screen_rows * screen_columns];
    bool row_known_[most_screen_rows] = {};
};

} // namespace tessel
