#pragma once
// The dialog of a print job on the message line: printer or file, screen only or whole
// document, then the questions and inputs of the chosen output, which it opens.

#include "print/print_job_state.h"
#include "viewer/viewer_state.h"

namespace tessel {

// Runs the dialog. True when the print output is open in `job.output` and the range is set;
// false when the job ends here, with nothing sent and nothing left open.
bool print_dialog(ViewerState& v, PrintJobState& job);

} // namespace tessel
