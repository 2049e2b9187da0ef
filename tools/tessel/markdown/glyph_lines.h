#pragma once
// Text on its way from Markdown to the book source: characters with their emphasis and their
// Markdown place, filled into lines of a width, and written out as source lines.

#include "source/diagnostics.h"
#include "source/source_map.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tessel {

// The emphasis of a character: {i ...}, {b ...}, {b {i ...}}, {u ...} in the source.
enum class Emphasis : uint8_t { none, italic, bold, bold_italic, code };

constexpr char32_t hard_break = U'\n'; // a line break inside a paragraph
constexpr int no_link = -1;

// One screen column of text.
struct Glyph {
    char32_t character = U' ';
    Emphasis emphasis = Emphasis::none;
    Origin origin;      // its place in the Markdown text
    int link = no_link; // a link label: the index of the link whose digit stands here
};
using Glyphs = std::vector<Glyph>;

// What begins a line that goes on with a word too wide for the screen (byte 175).
constexpr char32_t continuation_mark = U'»';

// Fills `text` into lines of at most `width` columns, breaking at blanks; a word longer than
// the width stands alone on its line, whole when it fits in `room` columns (what the screen has
// left beside the line's indent), else continued on the next line after the continuation mark.
// Words are never cut at other places.
std::vector<Glyphs> fill_glyphs(const Glyphs& text, uint32_t width, uint32_t room = 0);

// Glyphs of a plain text, all from one place.
Glyphs glyphs_of(const std::u32string& text, Origin origin, Emphasis emphasis = Emphasis::none);

// A link that leads to a line: its anchor and, once given out, its label digit.
struct LabelledLink {
    std::string anchor;
    char digit = '1';
};

// A finished line of the source: a directive, or text with an optional anchor on it.
struct SourceLineOut {
    std::string directive;            // the whole line, when it is a directive
    std::vector<std::string> anchors; // {anchor NAME} at the start
    Glyphs glyphs;
    Origin origin; // where the line comes from, for lines without glyphs
};

// The source text of a line (markup for emphasis, links and escapes), and the map of its
// columns to the Markdown places; `digit_places`, when given, gets where each link's label
// digit stands in the text, in the order of the links.
std::string write_line(const SourceLineOut& line, const std::vector<LabelledLink>& links,
                       MappedLine& mapped, std::vector<size_t>* digit_places = nullptr);

} // namespace tessel
