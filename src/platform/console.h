#pragma once
// The console facility: text mode, row count, a text window with insert and delete line,
// the cursor, text output at the cursor in the current attribute.

#include "common/short_string.h"

#include <cstdint>

namespace tessel {

class Console {
  public:
    virtual ~Console() = default;
    virtual void set_text_mode_3() = 0;
    // Rows of the full-screen window.
    virtual uint8_t text_rows() = 0;
    // Restricts the text window to columns 1..80 and rows `top_row`..`bottom_row`.
    virtual void set_window(uint8_t top_row, uint8_t bottom_row) = 0;
    // Inserts a blank row in the current attribute at the cursor's row of the window; the
    // window's last row is lost.
    virtual void insert_line() = 0;
    // Deletes the cursor's row of the window; the rows below move up, the last becomes blank.
    virtual void delete_line() = 0;
    // Moves the cursor to (column, row) of the current window, 1-based; outside is ignored.
    virtual void go_to(uint8_t column, uint8_t row) = 0;
    virtual uint8_t cursor_column() = 0;
    virtual uint8_t cursor_row() = 0;
    // Writes text at the cursor in the current attribute: 7 rings the bell, 13 returns to
    // column 1, 10 goes down one row; every other byte is shown as its glyph.
    virtual void write_text(const ShortString& text) = 0;
    virtual uint8_t text_attribute() = 0;
    virtual void set_text_attribute(uint8_t attribute) = 0;
};

} // namespace tessel
