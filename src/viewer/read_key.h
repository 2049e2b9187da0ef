#pragma once
// Reads one key: a character, or the scan code of an extended key.

#include "viewer/viewer_state.h"

namespace tessel {

// Waits for a key; sets last key extended.
uint8_t read_key(ViewerState& v);

} // namespace tessel
