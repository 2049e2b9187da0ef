#include "search/links.h"

namespace tessel {

bool has_menu_picks(const ViewerState& v) { return v.pick_count > 0; }
void go_to_line(ViewerState&, uint16_t) {}
void follow_link(ViewerState&, uint8_t) {}
void go_to_menu_pick(ViewerState&, int) {}
void go_to_main_menu(ViewerState&) {}

} // namespace tessel
