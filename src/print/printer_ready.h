#pragma once
// The printer-ready test made before a printer job opens the printer.

#include "viewer/viewer_state.h"

namespace tessel {

// Not busy and selected, neither out of paper nor in error: status AND B8h equals 90h.
bool printer_ready(ViewerState& v);

} // namespace tessel
