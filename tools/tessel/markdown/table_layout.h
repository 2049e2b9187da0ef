#pragma once
// A Markdown table laid out in columns with box-drawing rules, every cell filled to its
// column so that the whole table fits the width where it can.

#include "markdown/glyph_lines.h"

#include <vector>

namespace tessel {

enum class CellAlignment : uint8_t { left, centre, right };

struct TableText {
    std::vector<std::vector<Glyphs>> rows; // the first row is the header row
    std::vector<CellAlignment> alignments; // one per column
    Origin origin;                         // where the table starts, for its rules
};

// The table's lines, at most `width` columns wide unless its columns cannot shrink so far.
std::vector<Glyphs> lay_out_table(const TableText& table, uint32_t width);

} // namespace tessel
