#pragma once
// The index of a document, built once from its block: where the text starts and ends, where
// every line starts, the menu picks, and the printing permissions of the header line.

#include "document/document_block.h"

#include <cstdint>

namespace tessel {

struct DocumentIndex {
    uint16_t text_start = 1;
    uint16_t text_end = 0;
    uint16_t line_count = 0;
    uint16_t line_table[line_table_entries + 1] = {}; // entries 1..7000
    uint16_t pick_table[pick_table_entries + 1] = {}; // entries 1..9
    uint8_t pick_count = 0;
    bool print_to_printer_allowed = false;
    bool print_to_file_allowed = false;
};

// One document as the index reads it: its characters and its stored length. The document
// block's text area has 50,000 bytes; a volume in the volume area has exactly its characters.
struct DocumentText {
    const uint8_t* text_area = nullptr;
    uint16_t stored_length = 0;
    uint16_t area_size = 0; // the bytes that may be read at `text_area`
};

DocumentText text_of_block(const DocumentBlock& block);

// Why a block cannot be shown, or `none`.
enum class BlockFault {
    none,
    stored_length_too_small, // 0 or 1: no document character
    stored_length_too_large, // above text_area_size
    too_many_lines,          // more than most_document_lines
};

// Checks the block against the limits of the format before anything is drawn; `lines` gets
// the number of lines the document has (counted as the index build counts them).
BlockFault check_document_block(const DocumentBlock& block, uint32_t& lines);
BlockFault check_document_text(const DocumentText& text, uint32_t& lines);
// A one-line description of the fault for the reader's error message.
const char* describe_block_fault(BlockFault fault);

// Builds the index of a block that `check_document_block` accepted. The permissions start
// from the given setting values and are replaced by the header line when there is one.
void build_index(const DocumentBlock& block, DocumentIndex& index);
void build_index(const DocumentText& text, DocumentIndex& index);

} // namespace tessel
