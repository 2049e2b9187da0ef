#pragma once
// The command bar on the bottom row: key hints and the position indicator.

#include "viewer/viewer_state.h"

namespace tessel {

void draw_command_bar(ViewerState& v);
// " More.." or " End   " and the bottom line number.
void draw_position_indicator(ViewerState& v);

} // namespace tessel
