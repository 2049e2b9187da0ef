#pragma once
// Where a document's lines and links are, found the way the reader's index finds them.

#include "book/file_access.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tessel {

constexpr uint8_t carriage_return_byte = 13;
constexpr uint8_t tab_byte = 9;
constexpr uint8_t link_marker_byte = 15;
constexpr int most_menu_picks = 9;
constexpr size_t last_pick_line = 99;
constexpr int screen_columns = 80;

inline bool is_style_code_byte(uint8_t c) {
    return c == 3 || c == 4 || c == 5 || c == 6 || c == 16 || c == 17;
}
inline bool is_digit_byte(uint8_t c) {
    return c >= '0' && c <= '9';
}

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
