#pragma once
// The shape of a document: one pass over its text that finds where the text starts after the
// header line, where every line starts and where its link markers stand, the menu picks among
// them. The reader's index build and block check, and the tool's checks, summaries and `info`,
// all see a document through this one scan.
//
// Positions are 1-based, as in the block's text area: `character_at(p)` gives the byte at
// position p, and `text_end` is the last position of the document.

#include "document/document_format.h"

#include <cstdint>

namespace tessel {

// The position after the header line's CR (1 without a header line). A header line without a
// CR takes the whole document, so that the text starts past its end.
template <class CharacterAt>
constexpr uint32_t text_start_in(const CharacterAt& character_at, uint32_t text_end) {
    if (text_end < 1 || !is_header_line_start(character_at(1))) {
        return 1;
    }
    uint32_t position = 1;
    while (position < text_end && character_at(position) != carriage_return) {
        ++position;
    }
    return position + 1;
}

// Whether a link marker in line `line` is a menu pick when `picks` picks came before it.
constexpr bool is_menu_pick(uint32_t line, uint32_t picks) {
    return line <= most_pick_lines && picks < pick_table_entries;
}

// Scans the document from its text start to `text_end`. `events.line(number, position)` is
// told where each line starts (lines 1, 2, ...; it returns false to end the scan early, for a
// full table), and `events.marker(position, line, pick)` of each link marker, `pick` true for
// the menu picks. Returns the number of lines: the CRs of the text, and one more when its last
// byte is not a CR.
template <class CharacterAt, class Events>
constexpr uint32_t scan_document_shape(const CharacterAt& character_at, uint32_t text_end,
                                       Events& events) {
    const uint32_t text_start = text_start_in(character_at, text_end);
    if (text_start > text_end) {
        return 0;
    }
    uint32_t line = 1;
    uint32_t picks = 0;
    if (!events.line(line, text_start)) {
        return 0;
    }
    for (uint32_t j = text_start; j <= text_end; ++j) {
        const uint8_t c = character_at(j);
        if (c == carriage_return) {
            if (j == text_end) {
                return line;
            }
            ++line;
            if (!events.line(line, j + 1)) {
                return line - 1;
            }
        } else if (c == link_marker) {
            const bool pick = is_menu_pick(line, picks);
            picks += pick ? 1 : 0;
            events.marker(j, line, pick);
        }
    }
    return line;
}

// Events for a scan that only counts lines.
struct LineCount {
    constexpr bool line(uint32_t, uint32_t) { return true; }
    constexpr void marker(uint32_t, uint32_t, bool) {}
};

} // namespace tessel
