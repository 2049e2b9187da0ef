#pragma once
// The console facility on the screen model: a text window, the cursor within it, text written
// at the cursor in the current attribute, and line insert and delete that the terminal shows
// as scrolling. Before full-screen mode, text goes to standard output instead.

#include "platform/console.h"
#include "platform/terminal/console_terminal.h"
#include "platform/terminal/screen_model.h"

namespace tessel {

class TerminalConsole : public Console {
  public:
    TerminalConsole(ScreenModel& model, ConsoleTerminal& terminal)
        : model_(model), terminal_(terminal), window_bottom_(model.rows) {}

    // The window becomes the whole screen (after the rows are known).
    void reset_window();

    void set_text_mode_3() override {}
    uint8_t text_rows() override { return static_cast<uint8_t>(model_.rows); }
    // The window moves to `top_row`..`bottom_row` and the cursor to its top-left corner; rows
    // that do not make a window on the screen are ignored.
    void set_window(uint8_t top_row, uint8_t bottom_row) override;
    void insert_line() override;
    void delete_line() override;
    void go_to(uint8_t column, uint8_t row) override;
    uint8_t cursor_column() override { return static_cast<uint8_t>(model_.cursor_column); }
    uint8_t cursor_row() override;
    // Bell, CR and LF as line control (LF stops at the window's last row); every other byte is
    // stored at the cursor, which stops at column 80.
    void write_text(const ShortString& text) override;
    uint8_t text_attribute() override { return attribute_; }
    void set_text_attribute(uint8_t attribute) override { attribute_ = attribute; }

  private:
    void blank_row(int row);
    void copy_row(int from, int to);
    // True while nothing has been drawn into the buffer yet.
    bool screen_untouched() const;

    ScreenModel& model_;
    ConsoleTerminal& terminal_;
    int window_top_ = 1;
    int window_bottom_;
    uint8_t attribute_ = 0x07;
};

} // namespace tessel
