// The index build: one pass over the document text that finds the header line, the start of
// every line and the menu picks.

#include "document/document_index.h"

#include "common/fixed_text.h"

namespace tessel {

namespace {

constexpr auto stored_length_too_large_text =
    "the stored length of the document block is above " + thousands_text<text_area_size>();
constexpr auto too_many_lines_text =
    "the document has more than " + thousands_text<most_document_lines>() + " lines";

// The character at 1-based position `position` of the text area.
uint8_t character_at(const DocumentText& text, uint32_t position) {
    return text.text_area[position - 1];
}

// The position after the header line's CR (1 without a header line). A header line without
// a CR takes the whole document, so that the text starts past its end.
uint16_t find_text_start(const DocumentText& block, uint16_t text_end) {
    if (text_end < 1 || !is_header_line_start(character_at(block, 1))) {
        return 1;
    }
    uint16_t position = 1;
    while (position < text_end && character_at(block, position) != carriage_return) {
        ++position;
    }
    return static_cast<uint16_t>(position + 1);
}

} // namespace

DocumentText text_of_block(const DocumentBlock& block) {
    return DocumentText{block.text_area, stored_length_of(block), text_area_size};
}

BlockFault check_document_block(const DocumentBlock& block, uint32_t& lines) {
    return check_document_text(text_of_block(block), lines);
}

BlockFault check_document_text(const DocumentText& block, uint32_t& lines) {
    lines = 0;
    uint16_t stored_length = block.stored_length;
    if (stored_length <= 1) {
        return BlockFault::stored_length_too_small;
    }
    if (stored_length > text_area_size || stored_length - 1 > block.area_size) {
        return BlockFault::stored_length_too_large;
    }
    uint16_t text_end = static_cast<uint16_t>(stored_length - 1);
    uint16_t text_start = find_text_start(block, text_end);
    for (uint32_t j = text_start; j <= text_end; ++j) {
        if (character_at(block, j) == carriage_return) {
            ++lines;
        }
    }
    if (text_start <= text_end && character_at(block, text_end) != carriage_return) {
        ++lines;
    }
    return lines > most_document_lines ? BlockFault::too_many_lines : BlockFault::none;
}

const char* describe_block_fault(BlockFault fault) {
    switch (fault) {
    case BlockFault::none:
        return "the document block is valid";
    case BlockFault::stored_length_too_small:
        return "the document block holds no document: its stored length must be 2 at least";
    case BlockFault::stored_length_too_large:
        return stored_length_too_large_text.c_str();
    case BlockFault::too_many_lines:
        return too_many_lines_text.c_str();
    }
    return "the document block is invalid";
}

void build_index(const DocumentBlock& block, DocumentIndex& index) {
    build_index(text_of_block(block), index);
}

void build_index(const DocumentText& block, DocumentIndex& index) {
    uint16_t text_end = block.stored_length;
    if (text_end > block.area_size + 1) {
        text_end = static_cast<uint16_t>(block.area_size + 1); // never read past the text area
    }
    if (text_end >= 1) {
        text_end = static_cast<uint16_t>(text_end - 1);
    }
    index.text_end = text_end;
    index.text_start = find_text_start(block, text_end);
    index.pick_count = 0;
    if (index.text_start > 1) {
        uint8_t first = character_at(block, 1);
        index.print_to_file_allowed = first == print_to_file_header;
        index.print_to_printer_allowed = first == print_to_printer_header;
    }

    uint32_t n = 1;
    index.line_table[1] = index.text_start;
    for (uint32_t j = index.text_start; j <= text_end; ++j) {
        uint8_t c = character_at(block, j);
        if (c == carriage_return) {
            if (n + 2 > line_table_entries) {
                break; // the line table is full: a document the block check refuses
            }
            ++n;
            index.line_table[n] = static_cast<uint16_t>(j + 1);
        } else if (n <= most_pick_lines && c == link_marker &&
                   index.pick_count < pick_table_entries) {
            ++index.pick_count;
            index.pick_table[index.pick_count] = static_cast<uint16_t>(j);
        }
    }
    // A last line without a CR of its own is counted as a line; the entry after it holds the
    // position just past it, as for every other document.
    if (index.text_start <= text_end && character_at(block, text_end) != carriage_return &&
        n + 2 <= line_table_entries) {
        ++n;
        index.line_table[n] = static_cast<uint16_t>(text_end + 1);
    }
    index.line_table[n + 1] = line_table_end_mark;
    index.line_count = static_cast<uint16_t>(n - 1);
}

} // namespace tessel
