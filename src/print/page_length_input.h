#pragma once
// The page length input of a whole-document printer job: lines per sheet, 13..199.

#include "viewer/viewer_state.h"

#include <cstdint>

namespace tessel {

constexpr uint16_t default_page_length = 66;
constexpr int32_t shortest_page_length = 13;
constexpr int32_t longest_page_length = 199;
constexpr int page_length_column = 24;
constexpr int page_length_field_length = 5;

// Reads `text` as a whole number: optional leading blanks, an optional sign, decimal digits,
// nothing after them. False when the text is not such a number (an empty text included).
bool read_whole_number(const ShortString& text, int32_t& value);

// Asks for the page length until one in 13..199 is entered; text that is not a number brings
// 66 into the field, a number outside the range is shown again. Sets `v.page_length` and
// returns true, or returns false when Esc ended the input.
bool page_length_input(ViewerState& v);

} // namespace tessel
