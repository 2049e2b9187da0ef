#pragma once
// Full-screen mode: brings the terminal up to date with the screen model by writing the
// control sequences itself. It keeps a copy of what the terminal shows and sends only the
// differences; line inserts and deletes inside a window become scrolls of a scrolling region
// that stays set while line steps follow each other.

#include "platform/terminal/colours.h"
#include "platform/terminal/screen_model.h"
#include "platform/terminal/terminal_environment.h"
#include "platform/terminal/terminal_writer.h"

namespace tessel {

class Presenter {
  public:
    Presenter(const ScreenModel& model, TerminalOutput output, void* context)
        : model_(model), writer_(output, context) {}
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    bool active() const { return active_; }

    // Takes the terminal of `columns` x `rows` into full-screen mode (the alternate screen
    // where there is one; Alt keys sent as Esc and the key).
    void start(const TerminalTraits& traits, int columns, int rows);
    // Brings the terminal up to date with the model, cursor included.
    void present();
    // Called before rows `top`..`bottom` (1-based) of the model move one row up (`up`) or
    // down; the row that comes in is blank in `blank_attribute`, and is scrolled in while
    // that is the look in force.
    void scroll_rows(int top, int bottom, bool up, uint8_t blank_attribute);
    // The terminal is now `columns` x `rows`: everything is drawn again.
    void resize(int columns, int rows);
    // The terminal may have been used by others (the program was stopped and continued):
    // full-screen mode is taken again and everything is drawn again.
    void take_again();
    // True while the terminal is smaller than the reader needs: one line says so.
    bool too_small() const { return too_small_; }
    void ring_bell();
    // Blanks the screen in the terminal's own colours, leaves the cursor shown in the top-left
    // corner and gives every mode back (the alternate screen is left).
    void stop();
    // The same for a while (the program is stopped): `take_again` takes the terminal back.
    void give_back();
    // What gives the terminal back after a crash (a constant text, for the crash handler).
    const char* crash_restore() const { return crash_restore_; }

  private:
    struct PendingScroll {
        int top;
        int bottom;
        bool up;
        uint8_t attribute;
    };

    void resize_to(int columns, int rows);
    void take_looks();
    // Clears the terminal and forgets what it showed, then draws everything.
    void repaint();
    void show_too_small();
    void write_rows(int first, int last);
    void write_row(int row);
    // Moves to `column` of `row`, re-sending the cells on the way where that is shorter.
    // The cell there is to be written in `look`.
    void go_to_cell(int column, int row, bool known, const CellLook& look);
    // The bytes of cells `first`..`last` of `row` sent again as they are shown, or -1 where
    // one is not shown so or not in `look`.
    int resend_cost(int first, int last, int row, const CellLook& look) const;
    void resend(int first, int last, int row, const CellLook& look);
    void put_cell(int column, int row);
    void send_scrolls();
    // The model's cursor is to be shown at the end of the frame.
    bool cursor_ends_shown() const;
    void place_cursor();
    // A blank in `attribute` can be made by erasing: the terminal fills erased cells with
    // the current background (or the look is the terminal's own), and the look shows nothing
    // else on a blank.
    bool erasable(uint8_t attribute) const;
    int shown_rows() const;

    const ScreenModel& model_;
    TerminalWriter writer_;
    TerminalTraits traits_;
    bool active_ = false;
    bool too_small_ = false;
    bool too_small_shown_ = false;
    bool repaint_due_ = false;
    bool bright_background_ = false;
    int cursor_shown_ = -1; // 0 hidden, 1 shown, -1 not known
    bool cursor_shape_set_ = false;
    CellLook looks_[256];
    char glyphs_[256][4] = {};
    uint8_t glyph_lengths_[256] = {};
    PendingScroll pending_[8] = {};
    int pending_count_ = 0;
    char crash_restore_[128] = {};
    // What the terminal shows, row by row; a row not known is drawn whole. Columns right of
    // the screen's 80 are the terminal's own blanks except after a scroll filled them.
    BufferStorage shown_storage_;
    Cell* shown_ = shown_storage_.buffer().cells;
    bool row_known_[most_screen_rows] = {};
    bool beyond_filled_[most_screen_rows] = {};
};

} // namespace tessel
