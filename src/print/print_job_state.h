#pragma once
// The state of one print job, set up at its start and gone at its end. The page number and
// the lines on page live in the viewer state (page number, work line).

#include "platform/output_stream.h"

#include <cstdint>

namespace tessel {

// The first and the last text position to send, both inclusive.
struct PrintRange {
    uint16_t first = 1;
    uint16_t last = 0;
};

struct PrintJobState {
    PrintRange range;
    bool pause_after_each_page = false;
    // The printer or the file, open from the end of the dialog to the end of the job.
    OutputStream* output = nullptr;
};

} // namespace tessel
