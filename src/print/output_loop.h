#pragma once
// The output of a print job: the characters of the range, page breaks with form feed, page
// header and pauses, and the fill of the last printed page. Esc at the keyboard cancels it.

#include "print/print_job_state.h"
#include "viewer/viewer_state.h"

namespace tessel {

constexpr uint8_t form_feed = 12;
// Document lines on a page are the page length minus these header and margin lines.
constexpr uint16_t lines_off_each_page = 12;
// The last printed page is filled with line ends up to this many lines.
constexpr uint16_t last_page_fill_lines = 60;

// Sends the range to the open print output and closes it, however the output ends.
void output_loop(ViewerState& v, PrintJobState& job);

} // namespace tessel
