#pragma once
// The key loop: one key after another until Esc.

#include "viewer/viewer_state.h"

namespace tessel {

// What one key does, looked up by its code after upper-casing.
using KeyAction = void (*)(ViewerState&);

// The action of a key, or nullptr when the key does nothing.
KeyAction action_of_key(uint8_t key_code, bool extended_or_space);

// Runs until Esc; returns the exit code.
int key_loop(ViewerState& v);

} // namespace tessel
