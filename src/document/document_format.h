#pragma once
// The document format: the limits of a document, the characters of its text that mean
// something of their own, and its header line. The reader and `tessel` both take these facts
// from here.

#include "common/digits.h"

#include <cstdint>

namespace tessel {

// Limits.
constexpr int text_area_size = 50000;
constexpr int most_document_characters = 49999;
constexpr int most_document_lines = 6998;
constexpr int line_table_entries = 7000;
constexpr int pick_table_entries = 9; // menu picks
constexpr int most_pick_lines = 99;   // menu picks stand in lines 1..99
constexpr uint16_t line_table_end_mark = 65520;

// Characters of the text with a meaning of their own.
constexpr uint8_t carriage_return = 13; // ends a line
constexpr uint8_t tab_character = 9;    // shows as blanks to the next multiple of eight
constexpr uint8_t link_marker = 15;     // followed by the decimal digits of a line number

// The style codes: emphasis on and off, three kinds.
constexpr uint8_t underline_on_code = 3;
constexpr uint8_t underline_off_code = 4;
constexpr uint8_t bold_on_code = 6;
constexpr uint8_t bold_off_code = 5;
constexpr uint8_t italic_on_code = 16;
constexpr uint8_t italic_off_code = 17;

// The three kinds of emphasis with their codes, in the order the source language lists them.
struct EmphasisKind {
    uint8_t on_code;
    uint8_t off_code;
    const char* name;
};
constexpr EmphasisKind emphasis_kinds[] = {
    {underline_on_code, underline_off_code, "underline"},
    {bold_on_code, bold_off_code, "bold"},
    {italic_on_code, italic_off_code, "italic"},
};

inline constexpr bool is_emphasis_on(uint8_t c) {
    return c == underline_on_code || c == bold_on_code || c == italic_on_code;
}
inline constexpr bool is_style_code(uint8_t c) {
    return is_emphasis_on(c) || c == underline_off_code || c == bold_off_code ||
           c == italic_off_code;
}

// The header line: a first line that begins with one of these carries the title and the
// print permissions.
constexpr uint8_t title_only_header = '#';
constexpr uint8_t print_to_file_header = 'f';
constexpr uint8_t print_to_printer_header = 'p';

inline constexpr bool is_header_line_start(uint8_t first) {
    return first == title_only_header || first == print_to_file_header ||
           first == print_to_printer_header;
}

} // namespace tessel
