#pragma once
// The message line: notices, yes/no questions and prompts on the bottom row.

#include "viewer/viewer_state.h"

namespace tessel {

// The bell, rung before some notices.
void bell(ViewerState& v);
// Shows the message for two seconds, then the command bar again.
void notice(ViewerState& v, const ShortString& message);
// Asks until Y or N is typed; true for Y. The command bar is drawn again afterwards.
bool yes_no_question(ViewerState& v, const ShortString& question);
// True for the characters that answer a question, the scan code of an extended key among them.
bool is_answer_character(uint8_t c);
// Writes the text on the message line and returns at once.
void prompt(ViewerState& v, const ShortString& text);
void printing_banner(ViewerState& v);

} // namespace tessel
