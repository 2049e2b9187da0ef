#include "book/document_limits.h"

#include "book/document_shape.h"
#include "book/reader_image.h"
#include "document/block_markers.h"
#include "document/document_block.h"
#include "support/number_text.h"

#include <algorithm>

namespace tessel {

bool has_header_line(const Bytes& document) {
    return !document.empty() && is_header_line_start(document[0]);
}

size_t text_start_of(const Bytes& document) {
    return text_start_in(ByteAt{document}, static_cast<uint32_t>(document.size())) - 1;
}

size_t count_document_lines(const Bytes& document) {
    LineCount count;
    return scan_document_shape(ByteAt{document}, static_cast<uint32_t>(document.size()), count);
}

std::optional<std::string> document_limit_fault(const Bytes& document) {
    if (document.empty()) {
        return "the document is empty (0 bytes); a book needs at least 1";
    }
    if (document.size() > most_document_characters) {
        return "the document has " + with_thousands(document.size()) +
               " bytes; a book holds at most " + with_thousands(most_document_characters);
    }
    const size_t lines = count_document_lines(document);
    if (lines > most_document_lines) {
        return "the document has " + with_thousands(lines) + " lines; a book holds at most " +
               with_thousands(most_document_lines);
    }
    const auto markers = find_all(document, image_marker_bytes, sizeof image_marker_bytes);
    if (!markers.empty()) {
        // Positions are found from 0 and reported from 1.
        return "the document holds the block marker (05h \"ZZZZZ\") at byte " +
               with_thousands(markers.front() + 1) +
               "; a book made from it could not serve as a reader template";
    }
    return std::nullopt;
}

} // namespace tessel
