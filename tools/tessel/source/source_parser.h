#pragma once
// The parser behind `parse_source`: one object for a whole source, reading line by line.
// Its work is split over source_parser.cpp (lines and the bytes they make),
// inline_forms.cpp (the {...} forms) and directives.cpp (the @ lines).

#include "source/markup.h"

#include <string>

namespace tessel {

// Where the characters of a run of text go: the body, the title or the address line. Each
// place has its own bytes that a character may not stand for and its own forms.
enum class TextPlace { body, title, address };

// One style family: its on and off codes and its word.
struct StyleFamily {
    char32_t letter;
    uint8_t on;
    uint8_t off;
    const char* name;
};
const StyleFamily* style_family_of(char32_t letter);

class SourceParser {
  public:
    SourceParser(ParsedSource& result, Diagnostics& diagnostics, bool transliterate,
                 const PageOfSource& page)
        : out_(result), diagnostics_(diagnostics), transliterate_(transliterate), page_(page) {}

    void parse_line(const SourceLine& line);
    // After the last line: the paragraph being filled is finished.
    void finish() { end_paragraph(); }

  private:
    struct Target {
        Bytes* bytes;
        OriginTrail* origins;
        TextPlace place;
    };
    // The group being read: its family and where its '{' stands.
    struct Group {
        const StyleFamily* family;
        Origin open;
    };

    void parse_text_line(const SourceLine& line);
    void parse_directive_line(const SourceLine& line);

    // Reads characters and forms from `at` up to `end`, or to the '}' that closes `group`;
    // returns the position after what it read.
    size_t parse_run(const SourceLine& line, size_t at, size_t end, Target target,
                     const Group* group);
    size_t parse_form(const SourceLine& line, size_t at, size_t end, Target target);
    void parse_word_form(const std::u32string& word, const std::vector<std::u32string>& arguments,
                         const std::vector<Origin>& argument_origins, Origin origin, bool ends_line,
                         Target target);
    void parse_link(const std::vector<std::u32string>& arguments,
                    const std::vector<Origin>& argument_origins, Origin origin, Target target);
    void parse_anchor(const std::vector<std::u32string>& arguments,
                      const std::vector<Origin>& argument_origins, Origin origin);

    // A character written as itself: its byte in the book's code page, or an error.
    void emit_character(char32_t c, Origin origin, Target target);
    // One byte of the book; `as_character` when written as a character of the text.
    void emit(uint8_t byte, Origin origin, Target target, bool as_character);
    // The text has passed one of the most a source is read into: the rest is not read.
    void cut_text(Origin origin, const std::string& passed, const std::string& volume);

    void directive_text(const SourceLine& line, size_t begin, size_t end, Target target);
    void parse_wrap(const std::vector<std::u32string>& words, Origin origin);
    void parse_allow(const std::vector<std::u32string>& words, const std::vector<uint32_t>& columns,
                     uint32_t line);

    // @wrap: the paragraph being read, filled when it ends.
    void end_paragraph();
    void fill_paragraph();
    bool seen_before(const std::string& directive, Origin origin);

    Target body_target() { return {&out_.body, &out_.body_origins, TextPlace::body}; }

    ParsedSource& out_;
    Diagnostics& diagnostics_;
    int open_groups_ = 0;          // emphasis groups open around the text being read
    bool groups_too_deep_ = false; // the line nests more groups than a source may
    bool after_link_ = false;      // the last body byte ended a link's line number
    bool join_line_ = false;       // the line being read ends without a line end
    std::map<std::string, uint32_t> directive_lines_;
    bool transliterate_ = false;
    PageOfSource page_;
    bool auto_failure_told_ = false;

    uint32_t wrap_width_ = 0;              // 0: @wrap off
    bool paragraph_open_ = false;          // lines are being gathered into a paragraph
    size_t paragraph_start_ = 0;           // body offset of the paragraph's first byte
    std::vector<size_t> paragraph_blanks_; // body offsets of blanks written as characters
    std::vector<size_t> line_ends_;        // body offsets of the paragraph's line ends
};

std::string quoted(const std::u32string& text);
std::string utf8_of(const std::u32string& text);
std::string code_point_name(char32_t c);
// The error for a character that the page lacks, named as the text wrote it ("&Rarr;"), or as
// itself when `written` is empty.
std::string no_page_form_message(char32_t c, const CodePage& page, const std::string& written = {});
// A box-drawing, shade or block glyph: ─ ║ ╔ ░ █ ▀ ■ ...
bool is_picture_glyph(char32_t c);
inline bool is_blank(char32_t c) {
    return c == U' ' || c == U'\t';
}

} // namespace tessel
