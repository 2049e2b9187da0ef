#pragma once
// The page header of a printed page: the page number right-aligned to column 73, a full stop,
// and five empty lines.

#include "platform/output_stream.h"
#include "viewer/viewer_state.h"

namespace tessel {

constexpr int page_number_width = 73;
constexpr int page_header_empty_lines = 5;

// Writes the header of page `v.page_number` to the printer.
void page_header(const ViewerState& v, OutputStream& output);

} // namespace tessel
