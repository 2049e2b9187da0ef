#pragma once
// The movements of the key loop: by line, by page, to the start and to the end.

#include "viewer/viewer_state.h"

namespace tessel {

void line_down(ViewerState& v);
void line_up(ViewerState& v);
void page_down(ViewerState& v);
void page_up(ViewerState& v);
void go_to_start(ViewerState& v);
void go_to_end(ViewerState& v);

} // namespace tessel
