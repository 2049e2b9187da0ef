#pragma once
// The end of the run on Esc: the screen blanked in the start-up attribute, the cursor shown.

#include "viewer/viewer_state.h"

namespace tessel {

// Returns the exit code, 0.
int exit_viewer(ViewerState& v);

} // namespace tessel
