#include "screen/colour_schemes.h"

namespace tessel {

void apply_colour_scheme(ViewerState&, int) {}

bool take_command_line_option(ViewerState&) { return true; }

} // namespace tessel
