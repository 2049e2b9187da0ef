#pragma once
// Links, menu picks and the main menu.

#include "viewer/viewer_state.h"

namespace tessel {

bool has_menu_picks(const ViewerState& v);
// Follows the link whose link marker stands at `marker_position`.
void go_to_line(ViewerState& v, uint16_t marker_position);
// Follows the link labelled `digit` ('1'..'9') among the lines of the text window.
void follow_link(ViewerState& v, uint8_t digit);
// Follows menu pick `n` (1..9).
void go_to_menu_pick(ViewerState& v, int n);
void go_to_main_menu(ViewerState& v);

} // namespace tessel
