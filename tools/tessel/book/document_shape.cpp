#include "book/document_shape.h"

#include "book/document_limits.h"

#include <algorithm>

namespace tessel {

size_t DocumentShape::line_of(size_t offset) const {
    const auto after = std::upper_bound(line_starts.begin(), line_starts.end(), offset);
    return static_cast<size_t>(after - line_starts.begin());
}

namespace {

// The shape scan's events, kept as 0-based offsets.
struct ShapeLists {
    DocumentShape& shape;
    bool line(uint32_t, uint32_t position) {
        shape.line_starts.push_back(position - 1);
        return true;
    }
    void marker(uint32_t position, uint32_t, bool pick) {
        shape.markers.push_back(position - 1);
        if (pick) {
            shape.picks.push_back(position - 1);
        }
    }
};

} // namespace

DocumentShape shape_of_document(const Bytes& document) {
    DocumentShape shape;
    const ByteAt character_at{document};
    const auto text_end = static_cast<uint32_t>(document.size());
    shape.text_start = text_start_in(character_at, text_end) - 1;
    ShapeLists lists{shape};
    scan_document_shape(character_at, text_end, lists);
    return shape;
}

LinkNumber link_number_at(const Bytes& document, size_t marker) {
    LinkNumber number;
    for (size_t j = marker + 1; j < document.size() && is_digit(document[j]); ++j) {
        if (number.digit_count < 5) {
            number.value = number.value * 10 + static_cast<uint32_t>(document[j] - '0');
        }
        ++number.digit_count;
    }
    return number;
}

bool link_has_label(const Bytes& document, size_t text_start, size_t marker, size_t& label) {
    size_t j = marker;
    while (j > text_start && is_style_code(document[j - 1])) {
        --j;
    }
    if (j > text_start && document[j - 1] >= '1' && document[j - 1] <= '9') {
        label = j - 1;
        return true;
    }
    return false;
}

} // namespace tessel
