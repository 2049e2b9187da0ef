#pragma once
// The bytes that go to the terminal, written by the reader itself from a small ECMA-48/VT100
// set, and what they leave the terminal in: the cursor's place, the colours and attributes in
// force, and the scrolling region. Every move and every colour change is written in its
// shortest form from what is known; what is not known is set in full.

#include "platform/terminal/colours.h"

namespace tessel {

// Where the bytes go: `count` bytes at `bytes`.
using TerminalOutput = void (*)(void* context, const char* bytes, int count);

class TerminalWriter {
  public:
    TerminalWriter(TerminalOutput output, void* context) : output_(output), context_(context) {}
    TerminalWriter(const TerminalWriter&) = delete;
    TerminalWriter& operator=(const TerminalWriter&) = delete;

    // The terminal's size in columns and rows.
    void set_size(int columns, int rows);
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    // The scrolling region is the whole screen, as a terminal starts.
    void assume_whole_region();
    // Nothing is known any more of the cursor, the look or the scrolling region.
    void forget();

    // Control text whose effect the caller takes care of (modes, the alternate screen).
    void control(const char* text);
    void bell();
    // The cursor hidden, shown, and sent to the top-left corner (which it is not taken to
    // know afterwards).
    void hide_cursor();
    void show_cursor();
    void cursor_home();

    // Moves the cursor to `column`, `row` (1-based) the shortest way.
    void move_to(int column, int row);
    // The bytes that move would cost (0 when the cursor is there).
    int move_cost(int column, int row) const;
    void set_look(const CellLook& look);
    // The bytes setting `look` would cost.
    int look_cost(const CellLook& look) const;
    // One cell: `count` bytes of its glyph at the cursor, which moves one column on.
    void put(const char* glyph, int count);
    // Erases from the cursor to the end of the row (EL), from the cursor to the end of the
    // screen (ED 0), or the whole screen (ED 2), in the current look's background.
    void erase_row_rest();
    void erase_below();
    void erase_screen();
    // The scrolling region becomes rows `top`..`bottom`; 0 for both: the whole screen. The
    // cursor goes to the top-left corner.
    void set_region(int top, int bottom);
    // At the region's bottom row, scrolls the region up one row (LF); at its top row, down
    // one row (RI). The row that comes in takes the current look's background.
    void scroll_up_at_bottom();
    void scroll_down_at_top();
    bool region_is(int top, int bottom) const;
    bool region_known() const { return region_known_; }

    bool cursor_known() const { return row_ != 0 && column_ != 0; }
    int cursor_row() const { return row_; }
    int cursor_column() const { return column_; }
    bool look_known() const { return look_known_; }
    const CellLook& look() const { return look_; }

    // Sends what has been written.
    void flush();

  private:
    // Appends the shortest move to `out` (room for 32); returns its length.
    int plan_move(int column, int row, char* out) const;
    int plan_vertical(int row, char* out) const;
    int plan_horizontal(int from_column, int column, char* out) const;
    // Appends the look change to `out` (room for 64); returns its length.
    int plan_look(const CellLook& look, char* out) const;
    void append(const char* bytes, int count);

    TerminalOutput output_;
    void* context_;
    int columns_ = 80;
    int rows_ = 24;
    // 1-based; 0: not known. The column is not known after a cell written in the last column.
    int row_ = 0;
    int column_ = 0;
    bool look_known_ = false;
    CellLook look_;
    bool region_known_ = false;
    int region_top_ = 0; // 0: the whole screen
    int region_bottom_ = 0;
    char buffer_[4096];
    int used_ = 0;
};

// The SGR sequence for `look` after `from` (all of it, starting with a reset, where `from` is
// null): the shorter of the change and the reset form. Appends to `out` (room for 64) and
// returns the length; 0 when nothing changes.
int look_sequence(const CellLook* from, const CellLook& look, char* out);

} // namespace tessel
