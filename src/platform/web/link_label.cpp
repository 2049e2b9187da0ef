#include "platform/web/link_label.h"

#include "document/document_index.h"
#include "viewer/viewer_state.h"

namespace tessel::web {

namespace {

uint8_t character_at(const DocumentBlock& block, uint32_t position) {
    return position >= 1 && position <= static_cast<uint32_t>(text_area_size)
               ? block.text_area[position - 1]
               : ' ';
}

} // namespace

bool is_link_label_at(const DocumentBlock& block, uint32_t line, uint32_t column) {
    uint32_t lines = 0;
    if (check_document_block(block, lines) != BlockFault::none) {
        return false;
    }
    DocumentIndex index;
    build_index(block, index);
    if (line < 1 || line > index.line_count || column < 1 || column > screen_columns) {
        return false;
    }
    // Columns as the page view gives them: a TAB is eight cells, a style code none, a link
    // marker and the digits right after it none, every other character one.
    uint32_t at = 1;
    bool in_link_number = false;
    for (uint32_t p = index.line_table[line]; p <= index.text_end && at <= column; ++p) {
        const uint8_t c = character_at(block, p);
        if (c == carriage_return) {
            return false;
        }
        if (c == link_marker) {
            in_link_number = true;
            continue;
        }
        if (in_link_number && is_digit(c)) {
            continue;
        }
        in_link_number = false;
        if (is_style_code(c)) {
            continue;
        }
        if (at == column) {
            if (c < '1' || c > '9') {
                return false;
            }
            uint32_t after = p + 1;
            while (after <= index.text_end && is_style_code(character_at(block, after))) {
                ++after;
            }
            return after <= index.text_end && character_at(block, after) == link_marker;
        }
        at += c == tab_character ? 8 : 1;
    }
    return false;
}

} // namespace tessel::web
