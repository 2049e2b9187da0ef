/*
 * Writes the numbered line and the empty lines under it.
 */
#include "print/page_header.h"

#include "print/output_character.h"

namespace tessel {

void page_header(const ViewerState& v, OutputStream& output) {
    // Page 7 becomes 72 blanks and the digit; the full stop follows in column 74.
    ShortString number = decimal_text(v.page_number, page_number_width);
    number.push_back('.');
    output.write(number.data(), number.length());
    write_line_end(output);
    for (int i = 0; i < page_header_empty_lines; ++i) {
        write_line_end(output);
    }
}

} // namespace tessel
