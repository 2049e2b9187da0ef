#include "search/find.h"

namespace tessel {

void find(ViewerState&) {}
void repeat(ViewerState&) {}

} // namespace tessel
