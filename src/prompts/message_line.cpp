#include "prompts/message_line.h"

namespace tessel {

void bell(ViewerState&) {}
void notice(ViewerState&, const ShortString&) {}
bool yes_no_question(ViewerState&, const ShortString&) { return false; }
void prompt(ViewerState&, const ShortString&) {}
void printing_banner(ViewerState&) {}

} // namespace tessel
