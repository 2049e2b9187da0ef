// The index build: one pass over the document text that finds the header line, the start of
// every line and the menu picks.

#include "document/document_index.h"

#include "common/fixed_text.h"
#include "document/document_shape.h"

namespace tessel {

namespace {

constexpr auto stored_length_too_large_text =
    "the stored length of the document block is above " + thousands_text<text_area_size>();
constexpr auto too_many_lines_text =
    "the document has more than " + thousands_text<most_document_lines>() + " lines";

// The characters of a document, by 1-based position.
struct CharacterOf {
    const DocumentText& text;
    constexpr uint8_t operator()(uint32_t position) const { return text.text_area[position - 1]; }
};

// The index's tables, filled by the shape scan: the start of lines 1 .. entries - 1 (the last
// of them only as the end of the line before it) and the menu picks.
struct IndexTables {
    DocumentIndex& index;
    bool line(uint32_t number, uint32_t position) {
        if (number + 1 > line_table_entries) {
            return false; // the line table is full: a document the block check refuses
        }
        index.line_table[number] = static_cast<uint16_t>(position);
        return true;
    }
    void marker(uint32_t position, uint32_t, bool pick) {
        if (pick) {
            ++index.pick_count;
            index.pick_table[index.pick_count] = static_cast<uint16_t>(position);
        }
    }
};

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
    LineCount count;
    lines = scan_document_shape(CharacterOf{block}, stored_length - 1u, count);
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
    const CharacterOf character_at{block};
    index.text_start = static_cast<uint16_t>(text_start_in(character_at, text_end));
    index.pick_count = 0;
    if (index.text_start > 1) {
        uint8_t first = character_at(1);
        index.print_to_file_allowed = first == print_to_file_header;
        index.print_to_printer_allowed = first == print_to_printer_header;
    }
    IndexTables tables{index};
    const uint32_t scanned = scan_document_shape(character_at, text_end, tables);
    // Every line has its start in the table and the entry after the last one holds the position
    // just past it; a document too long for the table keeps the lines that fit.
    const uint32_t lines = scanned < line_table_entries - 2u ? scanned : line_table_entries - 2u;
    if (lines == scanned) {
        index.line_table[lines + 1] = static_cast<uint16_t>(text_end + 1);
    }
    index.line_table[lines + 2] = line_table_end_mark;
    index.line_count = static_cast<uint16_t>(lines);
}

} // namespace tessel
