#include "print/print_job.h"

namespace tessel {

void print_job(ViewerState&) {}

} // namespace tessel
