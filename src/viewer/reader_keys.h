#pragma once
// Which keys the reader acts on anywhere: a keyboard that must leave every other key to
// someone else (the web page leaves them to the browser) asks here.

#include <cstdint>

namespace tessel {

// True when the extended key with `scan_code` does something in the reader: a movement, the
// help screen, a menu pick or a volume key of the key loop (also through the upper-casing that
// turns Alt-F9 into Down), an editing key of the line editor, or an answer to a question.
bool reader_acts_on_extended_key(uint8_t scan_code);

} // namespace tessel
