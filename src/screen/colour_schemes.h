#pragma once
// The nineteen colour schemes and the colour option of the command line.

#include "viewer/viewer_state.h"

namespace tessel {

// Sets the colour triple to scheme `scheme` (0..18).
void apply_colour_scheme(ViewerState& v, int scheme);
// Reads the one colour argument of the command line. False when the argument is invalid:
// the message has been written and the program ends with exit code 0.
bool take_command_line_option(ViewerState& v);

} // namespace tessel
