#pragma once
// The page view: the title row and the document lines of the text window.

#include "viewer/viewer_state.h"

namespace tessel {

void draw_title_row(ViewerState& v);
// Draws one document line on screen row `row` from the text position; adds 1 to bottom line.
void draw_row(ViewerState& v, int row);
// Draws rows 2 .. screen rows - 1 in turn.
void draw_page(ViewerState& v);
// Shows the page whose first line is `line` (1 .. line count; 1 is always allowed).
void show_page_from_line(ViewerState& v, uint16_t line);

enum class ScrollDirection { up, down };
// Moves the rows of the text window up or down by one row.
void scroll_text_window(ViewerState& v, ScrollDirection direction);

} // namespace tessel
