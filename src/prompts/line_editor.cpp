#include "prompts/line_editor.h"

namespace tessel {

ShortString edit_line(ViewerState&, int, int, const ShortString& initial_text, int,
                      uint16_t& edit_result) {
    edit_result = 0;
    return initial_text;
}

} // namespace tessel
