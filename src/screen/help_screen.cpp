#include "screen/help_screen.h"

namespace tessel {

void show_help(ViewerState&) {}

} // namespace tessel
