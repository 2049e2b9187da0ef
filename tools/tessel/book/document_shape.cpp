#include "book/document_shape.h"

#include "book/document_limits.h"

#include <algorithm>

namespace tessel {

size_t DocumentShape::line_of(size_t offset) const {
    const auto after = std::upper_bound(line_starts.begin(), line_starts.end(), offset);
    return static_cast<size_t>(after - line_starts.begin());
}

DocumentShape shape_of_document(const Bytes& document) {
    DocumentShape shape;
    shape.text_start = text_start_of(document);
    if (shape.text_start >= document.size()) {
        return shape;
    }
    shape.line_starts.push_back(shape.text_start);
    for (size_t j = shape.text_start; j < document.size(); ++j) {
        const uint8_t c = document[j];
        if (c == carriage_return) {
            if (j + 1 < document.size()) {
                shape.line_starts.push_back(j + 1);
            }
        } else if (c == link_marker) {
            shape.markers.push_back(j);
            if (shape.line_starts.size() <= static_cast<size_t>(most_pick_lines) &&
                shape.picks.size() < static_cast<size_t>(pick_table_entries)) {
                shape.picks.push_back(j);
            }
        }
    }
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
