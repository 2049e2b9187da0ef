#pragma once
// Find and Repeat: a text searched for as the reader sees it, through emphasis and links.

#include "viewer/viewer_state.h"

namespace tessel {

void find(ViewerState& v);
void repeat(ViewerState& v);

} // namespace tessel
