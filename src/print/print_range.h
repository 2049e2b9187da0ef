#pragma once
// What a print job sends: the whole document, or the lines of the text window.

#include "print/print_job_state.h"
#include "viewer/viewer_state.h"

namespace tessel {

// Text start .. text end.
PrintRange whole_document_range(const ViewerState& v);
// From the first character of the window's top line to the CR that ends the bottom line, or
// to the text end when the window reaches the document's last line.
PrintRange screen_only_range(const ViewerState& v);

} // namespace tessel
