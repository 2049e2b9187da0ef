#pragma once
// The line editor: the one-line input field of the bottom row.

#include "viewer/viewer_state.h"

namespace tessel {

// Lets the user edit `initial_text` in a field of `maximum_length` cells (1..80) at
// (column, row) until Enter or Esc. Returns the edited text after Enter (edit result 1) and
// the initial text after Esc (edit result 0).
// True for the scan codes of the extended keys the line editor acts on.
bool is_line_editor_key(uint8_t scan_code);

ShortString edit_line(ViewerState& v, int column, int row, const ShortString& initial_text,
                      int maximum_length, uint16_t& edit_result);

} // namespace tessel
