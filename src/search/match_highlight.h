#pragma once
// The match highlight: the matched characters drawn again in the match colour where the page
// view has put them.

#include "viewer/viewer_state.h"

#include <cstdint>

namespace tessel {

// Light green on blue on a colour screen, black on light grey otherwise.
uint8_t match_colour(ViewerState& v);

// Draws the characters that Find compared equal from `match_start` to `match_end`, both in
// line `line`, which the text window shows on screen row `row`.
void draw_match_highlight(ViewerState& v, uint16_t line, int row, uint32_t match_start,
                          uint32_t match_end);

} // namespace tessel
