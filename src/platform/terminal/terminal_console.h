#pragma once
// The console facility on the screen model: a text window, the cursor within it, text written
// at the cursor in the current attribute, and line insert and delete that the terminal shows
// as scrolling. Before full-screen mode, text goes to standard output instead.

#include "platform/console.h"
#include "platform/terminal/console_terminal.h"
#include "platform/terminal/screen_model.h"
#include "platform/text_window.h"

namespace tessel {

class TerminalConsole : public Console {
  public:
    TerminalConsole(ScreenModel& model, ConsoleTerminal& terminal)
        : model_(model), terminal_(terminal),
          window_(model.buffer, model.rows, model.cursor_column, model.cursor_row) {}

    // The window becomes the whole screen (after the rows are known).
    void reset_window() { window_.reset_window(); }

    void set_text_mode_3() override {}
    uint8_t text_rows() override { return static_cast<uint8_t>(model_.rows); }
    void set_window(uint8_t top_row, uint8_t bottom_row) override {
        window_.set_window(top_row, bottom_row);
    }
    // The terminal scrolls the rows first, then the buffer's rows are copied.
    void insert_line() override;
    void delete_line() override;
    void go_to(uint8_t column, uint8_t row) override { window_.go_to(column, row); }
    uint8_t cursor_column() override { return static_cast<uint8_t>(model_.cursor_column); }
    uint8_t cursor_row() override { return window_.window_cursor_row(); }
    // Line-mode text until something is drawn, then full-screen mode and the window's text.
    void write_text(const ShortString& text) override;
    uint8_t text_attribute() override { return window_.attribute; }
    void set_text_attribute(uint8_t attribute) override { window_.attribute = attribute; }

  private:
    // True while nothing has been drawn into the buffer yet.
    bool screen_untouched() const;

    ScreenModel& model_;
    ConsoleTerminal& terminal_;
    TextWindow<int> window_;
};

} // namespace tessel
