#pragma once
// Full-screen mode: brings the terminal up to date with the screen model through curses,
// giving curses only the cells that changed since they were last given (a mirror of what
// curses holds), and turning line inserts and deletes into terminal scrolling.

#include "platform/terminal/colours.h"
#include "platform/terminal/curses_looks.h"
#include "platform/terminal/curses_output.h"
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
    // Where the blanks in the background that end a row of `cells` begin (`columns` when the
    // row does not end so, or there is no background).
    int closing_blanks(const Cell* cells, int columns) const;
    // The row from `first_column` on becomes blanks in the background, erased by curses
    // itself: such blanks are the same to curses as the terminal's erased cells, so that it
    // erases the rest of a line instead of writing blanks.
    void give_blanks(int row, int first_column);
    // Columns right of the screen's 80 stay in the terminal's own colours: those of `row`
    // (1-based) are erased in them again after the row was erased or scrolled in whole. The
    // window's background is left to the caller to set back.
    void keep_own_colours_beyond(int row);
    void place_cursor();
    // Takes the model's bright-background mode into the looks.
    void follow_bright_background();
    // The screen's background becomes the look of the attribute that most cells of the model
    // have: curses clears the terminal in it and sends no blank that it already shows.
    void take_background();
    void forget_rows();
    int shown_rows() const;
    int shown_columns() const;

    const ScreenModel& model_;
    CursesLooks looks_;
    CursesOutput output_;
    struct screen* screen_ = nullptr;
    cchar_t default_background_{};
    cchar_t screen_background_{};
    uint8_t background_attribute_ = 0x07;
    bool has_background_ = false;
    bool background_due_ = false;
    std::string cursor_shape_;
    std::string cursor_shape_reset_;
    bool cursor_shape_set_ = false;
    bool cursor_shape_due_ = false;
    int cursor_shown_ = -1; // what curses was last told: 0 hidden, 1 shown, -1 nothing yet
    // What curses has been given, row by row; a row not known is given whole (and the rows
    // of a row not known are never read, so that rows not shown are never touched).
    BufferStorage mirror_storage_;
    Cell* mirror_ = mirror_storage_.buffer().cells;
    bool row_known_[most_screen_rows] = {};
};

} // namespace tessel
