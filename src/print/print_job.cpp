/*
 * Runs the dialog, and the output loop only if the dialog succeeds.
 */
#include "print/print_job.h"

#include "print/output_loop.h"
#include "print/print_dialog.h"

namespace tessel {

void print_job(ViewerState& v) {
    PrintJobState job;
    if (print_dialog(v, job)) {
        output_loop(v, job);
    }
}

} // namespace tessel
