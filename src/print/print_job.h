#pragma once
// The print job: the lines on screen or the whole document, to the printer or a file.

#include "viewer/viewer_state.h"

namespace tessel {

void print_job(ViewerState& v);

} // namespace tessel
