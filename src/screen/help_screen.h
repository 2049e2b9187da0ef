#pragma once
// The help screen: a box of key hints over the text window, until a key is pressed.

#include "viewer/viewer_state.h"

namespace tessel {

void show_help(ViewerState& v);

} // namespace tessel
