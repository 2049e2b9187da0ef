#include "viewer/reader_keys.h"

#include "platform/pc_key_codes.h"
#include "prompts/line_editor.h"
#include "prompts/message_line.h"
#include "viewer/key_loop.h"

namespace tessel {

bool reader_acts_on_extended_key(uint8_t scan_code) {
    return action_of_key(folded_code(scan_code), true) != nullptr ||
           is_line_editor_key(scan_code) || is_answer_character(scan_code);
}

} // namespace tessel
