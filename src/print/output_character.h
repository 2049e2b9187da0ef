#pragma once
// The output of document characters: what bytes each character becomes on the printer (Epson
// codes for the style codes) or in a file (style codes kept or dropped).

#include "platform/output_stream.h"
#include "viewer/viewer_state.h"

namespace tessel {

// Writes the bytes of document character `c` to the print output in one piece, then sets the
// output error flag from the output's error state.
void output_character(ViewerState& v, OutputStream& output, uint8_t c);

// A line end on the print output: CR LF.
void write_line_end(OutputStream& output);

} // namespace tessel
