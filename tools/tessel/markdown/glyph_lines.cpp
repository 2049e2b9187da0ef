#include "markdown/glyph_lines.h"

#include "source/source_text.h"

#include <algorithm>

namespace tessel {

namespace {

// A glyph that holds a link label is never a blank, so it is neither dropped nor a place to break.
bool is_blank_glyph(const Glyph& glyph) {
    return glyph.character == U' ' && glyph.link == no_link;
}

const char* group_opening(Emphasis emphasis) {
    switch (emphasis) {
    case Emphasis::italic:
        return "{i ";
    case Emphasis::bold:
        return "{b ";
    case Emphasis::bold_italic:
        return "{b {i ";
    case Emphasis::code:
        return "{u ";
    case Emphasis::none:
        break;
    }
    return "";
}

const char* group_closing(Emphasis emphasis) {
    return emphasis == Emphasis::bold_italic ? "}}" : emphasis == Emphasis::none ? "" : "}";
}

} // namespace

// `origin` is the place of the first character; the column then goes up by one for each: three
// characters from column 5 get 5, 6 and 7.
Glyphs glyphs_of(const std::u32string& text, Origin origin, Emphasis emphasis) {
    Glyphs glyphs;
    for (const char32_t c : text) {
        glyphs.push_back({c, emphasis, origin, no_link});
        ++origin.column;
    }
    return glyphs;
}

std::vector<Glyphs> fill_glyphs(const Glyphs& text, uint32_t width, uint32_t room) {
    room = std::max({room, width, 2u});
    std::vector<Glyphs> lines(1);
    size_t at = 0;
    while (at < text.size()) {
        if (text[at].character == hard_break && text[at].link == no_link) {
            lines.emplace_back();
            ++at;
            continue;
        }
        if (is_blank_glyph(text[at])) {
            ++at;
            continue;
        }
        size_t end = at;
        while (end < text.size() && !is_blank_glyph(text[end]) &&
               !(text[end].character == hard_break && text[end].link == no_link)) {
            ++end;
        }
        // The word and the blank in front of it (its emphasis kept, for a group's inside).
        const size_t word = end - at;
        if (!lines.back().empty() && lines.back().size() + 1 + word > width) {
            lines.emplace_back();
        }
        if (!lines.back().empty()) {
            lines.back().push_back(text[at - 1]);
        }
        // A word wider than the width stands whole on its line while the screen has room; one
        // wider than that goes on at the next line's start, after the continuation mark.
        for (size_t i = at; i < end; ++i) {
            if (lines.back().size() >= room) {
                lines.emplace_back();
                lines.back().push_back(
                    {continuation_mark, Emphasis::none, text[i].origin, no_link});
            }
            lines.back().push_back(text[i]);
        }
        at = end;
    }
    return lines;
}

std::string write_line(const SourceLineOut& line, const std::vector<LabelledLink>& links,
                       MappedLine& mapped, std::vector<size_t>* digit_places) {
    mapped.spans.clear();
    if (!line.directive.empty()) {
        mapped.spans.push_back({1, line.origin.line, line.origin.column});
        return line.directive;
    }
    std::string text;
    uint32_t column = 1; // the source column the next character is written at
    const auto put = [&](const std::string& piece) {
        text += piece;
        for (const char c : piece) {
            column += (static_cast<uint8_t>(c) & 0xC0) != 0x80 ? 1 : 0;
        }
    };
    for (const std::string& anchor : line.anchors) {
        put("{anchor " + anchor + "}");
    }
    mapped.spans.push_back({1, line.origin.line, line.origin.column});
    size_t end = line.glyphs.size();
    while (end > 0 && is_blank_glyph(line.glyphs[end - 1])) {
        --end; // blanks at the end show nothing, and editors drop them
    }
    Emphasis open = Emphasis::none;
    Origin expected{0, 0};
    for (size_t i = 0; i < end; ++i) {
        const Glyph& glyph = line.glyphs[i];
        if (glyph.emphasis != open) {
            put(group_closing(open));
            put(group_opening(glyph.emphasis));
            open = glyph.emphasis;
            expected = {0, 0};
        }
        // Each character maps to its own place; after markup (an escape, a group's brace) the
        // columns of the source go on from where the markup ends.
        const auto map_here = [&] {
            if (mapped.spans.back().from_column == column) {
                mapped.spans.back() = {column, glyph.origin.line, glyph.origin.column};
            } else {
                mapped.spans.push_back({column, glyph.origin.line, glyph.origin.column});
            }
        };
        if (glyph.origin.line != expected.line || glyph.origin.column != expected.column) {
            map_here();
        }
        expected = {glyph.origin.line, glyph.origin.column + 1};
        if (glyph.link != no_link) {
            const LabelledLink& link = links[static_cast<size_t>(glyph.link)];
            if (digit_places) {
                digit_places->push_back(text.size() + 6); // after "{link "
            }
            put("{link " + std::string(1, link.digit) + " " + link.anchor + "}");
            expected = {0, 0};
            continue;
        }
        const char32_t c = glyph.character;
        if (c == U'{' || c == U'}' || c == U'\\' || (c == U'@' && text.empty())) {
            put("\\");
            map_here();
        }
        std::string character;
        append_utf8(character, c);
        put(character);
    }
    put(group_closing(open));
    return text;
}

} // namespace tessel
