#pragma once
// What the terminal platform shows: the screen buffer the core writes into, with the cursor and
// the display modes that the console and video services set. The presenter reads it.

#include "platform/video.h"

namespace tessel {

struct ScreenModel {
    ScreenBuffer buffer{};
    // Rows the core draws on, fixed for the run (24..255).
    int rows = 25;
    // The cursor, on the whole screen, 1-based.
    int cursor_column = 1;
    int cursor_row = 1;
    bool cursor_visible = true;
    // On: attribute bit 7 selects backgrounds 8..15. Off: it blinks.
    bool bright_background = false;

    Cell& cell(int column, int row) {
        return buffer.cells[(row - 1) * screen_columns + column - 1];
    }
    const Cell& cell(int column, int row) const {
        return buffer.cells[(row - 1) * screen_columns + column - 1];
    }
};

} // namespace tessel
