#pragma once
// Where a document's lines and links are, found the way the reader's index finds them.

#include "common/screen_width.h"
#include "document/document_format.h"
#include "document/document_shape.h"
#include "support/file_access.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tessel {

struct DocumentShape {
    size_t text_start = 0;           // 0-based offset of line 1's first byte
    std::vector<size_t> line_starts; // entry k - 1: offset of line k's first byte
    std::vector<size_t> markers;     // every link marker from the text start on
    std::vector<size_t> picks;       // the menu picks: the first nine markers in lines 1..99

    size_t line_count() const { return line_starts.size(); }
    // The 1-based line that holds `offset` (at or after the text start).
    size_t line_of(size_t offset) const;
};

DocumentShape shape_of_document(const Bytes& document);

// The bytes of a document by 1-based position, as the shape scan reads them.
struct ByteAt {
    const Bytes& bytes;
    uint8_t operator()(uint32_t position) const { return bytes[position - 1]; }
};

// The line number of the link whose marker stands at `marker`: the digits right after it,
// of which the first five count, as the reader reads them.
struct LinkNumber {
    size_t digit_count = 0;
    uint32_t value = 0;
};
LinkNumber link_number_at(const Bytes& document, size_t marker);

// The label of the link at `marker`: the offset of the digit 1..9 in front of it (style codes
// may stand between), or nothing.
bool link_has_label(const Bytes& document, size_t text_start, size_t marker, size_t& label);

} // namespace tessel
