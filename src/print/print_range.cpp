#include "print/print_range.h"

namespace tessel {

PrintRange whole_document_range(const ViewerState& v) {
    return PrintRange{v.text_start, v.text_end};
}

PrintRange screen_only_range(const ViewerState& v) {
    const int top_line = v.bottom_line - v.window_height() + 1;
    // A window drawn by the viewer always starts at a document line; the bounds only keep the
    // line table reads inside the defined entries.
    const int first_line =
        top_line < 1 ? 1 : (top_line > v.line_count ? v.line_count + 1 : top_line);
    PrintRange range{v.line_table[first_line], v.text_end};
    if (v.bottom_line < v.line_count) {
        range.last = static_cast<uint16_t>(v.line_table[v.bottom_line + 1] - 1);
    }
    return range;
}

} // namespace tessel
