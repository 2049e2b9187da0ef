#include "source/source_parser.h"

#include "book/document_shape.h"
#include "common/code_pages.h"
#include "document/volume_area.h"
#include "support/number_text.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace tessel {

namespace {

constexpr StyleFamily style_families[] = {
    {U'u', underline_on_code, underline_off_code, emphasis_kinds[0].name},
    {U'b', bold_on_code, bold_off_code, emphasis_kinds[1].name},
    {U'i', italic_on_code, italic_off_code, emphasis_kinds[2].name},
};

// Why a byte cannot stand for its glyph in a place, and what to write in a source instead.
struct ByteMeaning {
    const char* meaning = nullptr; // nullptr: the byte may stand for its glyph
    const char* advice = "";
};

ByteMeaning meaning_in(TextPlace place, int byte) {
    if (place == TextPlace::address) {
        return {};
    }
    if (place == TextPlace::title) {
        switch (byte) {
        case 9:
            return {"a TAB, which the title row shows as 8 blanks", "; write {tab} for that"};
        case 13:
            return {"the line end, which would end the title"};
        default:
            return {};
        }
    }
    switch (byte) {
    case underline_on_code:
        return {"the underline-on code, which the reader never shows", "; write {u+} for that"};
    case underline_off_code:
        return {"the underline-off code, which the reader never shows", "; write {u-} for that"};
    case bold_off_code:
        return {"the bold-off code, which the reader never shows", "; write {b-} for that"};
    case bold_on_code:
        return {"the bold-on code, which the reader never shows", "; write {b+} for that"};
    case italic_on_code:
        return {"the italic-on code, which the reader never shows", "; write {i+} for that"};
    case italic_off_code:
        return {"the italic-off code, which the reader never shows", "; write {i-} for that"};
    case tab_character:
        return {"a TAB, which the reader shows as 8 blanks", "; write {tab} for that"};
    case carriage_return:
        return {"the line end, which the reader never shows"};
    case link_marker:
        return {"the link marker, which the reader never shows", "; write {link ...} for a link"};
    default:
        return {};
    }
}

} // namespace

const StyleFamily* style_family_of(char32_t letter) {
    for (const StyleFamily& family : style_families) {
        if (family.letter == letter) {
            return &family;
        }
    }
    return nullptr;
}

std::string utf8_of(const std::u32string& text) {
    std::string out;
    for (const char32_t c : text) {
        append_utf8(out, c);
    }
    return out;
}

std::string quoted(const std::u32string& text) {
    return "'" + utf8_of(text) + "'";
}

bool is_picture_glyph(char32_t c) {
    return (c >= 0x2500 && c <= 0x259F) || c == U'■';
}

std::string no_page_form_message(char32_t c, const CodePage& page, const std::string& written) {
    std::string shown;
    if (!written.empty()) {
        shown = "'" + written + "' (" + code_point_name(c) + ")";
    } else if (c >= 0xA0) {
        shown = "'";
        append_utf8(shown, c);
        shown += "' (" + code_point_name(c) + ")";
    } else {
        shown = code_point_name(c);
    }
    return shown + " has no code page " + std::to_string(page.number) + " form";
}

std::string code_point_name(char32_t c) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
    return buffer;
}

// ASCII only, and the first character must be a letter. Names such as line-12, which write_source
// makes, pass.
bool is_anchor_name(const std::u32string& name) {
    if (name.empty()) {
        return false;
    }
    const auto is_letter = [](char32_t c) {
        return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
    };
    if (!is_letter(name[0])) {
        return false;
    }
    for (const char32_t c : name) {
        if (!is_letter(c) && !(c >= U'0' && c <= U'9') && c != U'-' && c != U'_' && c != U'.') {
            return false;
        }
    }
    return true;
}

const std::vector<std::string>& warning_names() {
    // The source's own kinds, then the Markdown import's.
    static const std::vector<std::string> names = {
        "unlabelled-link", "tenth-link",   "shared-digit",  "emphasis-left-on", "wide-line",
        "raw-html",        "heading-link", "text-left-out", "front-matter",     "tenth-chapter"};
    return names;
}

ParsedSource parse_source(const SourceLines& lines, Diagnostics& diagnostics, bool transliterate,
                          const PageOfSource& page) {
    ParsedSource result;
    SourceParser parser(result, diagnostics, transliterate, page);
    lines.for_each([&](const SourceLine& line) { parser.parse_line(line); });
    parser.finish();
    return result;
}

void SourceParser::parse_line(const SourceLine& line) {
    if (out_.body_cut) {
        return;
    }
    const bool directive = !line.text.empty() && line.text[0] == U'@';
    // With @wrap, consecutive text lines that begin with a character make a paragraph; a line
    // that begins with a box-drawing or block glyph is part of a picture (a box drawn at the
    // margin) and stays as it is, as an indented line does.
    const bool paragraph_line = !directive && wrap_width_ > 0 && !line.text.empty() &&
                                !is_blank(line.text[0]) && !is_picture_glyph(line.text[0]);
    if (!paragraph_line) {
        end_paragraph();
    } else if (!paragraph_open_) {
        paragraph_open_ = true;
        paragraph_start_ = out_.body.size();
    }
    if (directive) {
        parse_directive_line(line);
    } else {
        parse_text_line(line);
    }
}

void SourceParser::end_paragraph() {
    if (paragraph_open_) {
        fill_paragraph();
    }
    paragraph_open_ = false;
    paragraph_blanks_.clear();
    line_ends_.clear();
}

void SourceParser::fill_paragraph() {
    Bytes& body = out_.body;
    // Every line end but the paragraph's last becomes a blank where a line may break.
    std::vector<size_t> breaks;
    const size_t joined = line_ends_.empty() ? 0 : line_ends_.size() - 1;
    for (size_t i = 0; i < joined; ++i) {
        body[line_ends_[i]] = ' ';
    }
    std::merge(paragraph_blanks_.begin(), paragraph_blanks_.end(), line_ends_.begin(),
               line_ends_.begin() + static_cast<long>(joined), std::back_inserter(breaks));
    const size_t end = line_ends_.empty() ? body.size() : line_ends_.back();
    constexpr size_t none = static_cast<size_t>(-1);
    uint32_t column = 0;
    size_t candidate = none;
    uint32_t column_after_candidate = 0;
    size_t next_break = 0;
    for (size_t j = paragraph_start_; j < end; ++j) {
        const uint8_t c = body[j];
        if (c == 13) { // a line end written as a byte
            column = 0;
            candidate = none;
            continue;
        }
        const bool breakable = next_break < breaks.size() && breaks[next_break] == j;
        next_break += breakable ? 1 : 0;
        // Columns as the reader draws them: a TAB 8, style codes and link markers none.
        column += c == tab_character ? 8 : (c == link_marker || is_style_code(c)) ? 0 : 1;
        if (breakable) {
            candidate = j;
            column_after_candidate = column;
        } else if (column > wrap_width_ && candidate != none) {
            body[candidate] = 13;
            column -= column_after_candidate;
            candidate = none;
        }
    }
}

void SourceParser::parse_text_line(const SourceLine& line) {
    // Cleared before the line's forms are read, as a joined line must not swallow the end of the
    // next one.
    join_line_ = false;
    const size_t end = line.text.size();
    parse_run(line, 0, end, body_target(), nullptr);
    if (!join_line_) {
        if (paragraph_open_) {
            // Recorded before emit appends the CR, so the offset is that of the CR itself.
            line_ends_.push_back(out_.body.size());
        }
        emit(13, {line.number, static_cast<uint32_t>(end + 1)}, body_target(), false);
    }
}

void SourceParser::emit_character(char32_t c, Origin origin, Target target) {
    if (c < 32 || c == 127) {
        diagnostics_.error(origin, "control character " + code_point_name(c) + " in the text",
                           "; write {byte " + std::to_string(c) + "} for a raw byte");
        return;
    }
    const CodePage& page = *page_.page;
    const int byte = byte_of_glyph(c, page);
    if (byte < 0 && transliterate_) {
        if (const auto stand_in = stand_in_for(c, page)) {
            out_.transliterated.record(c);
            for (const char32_t s : *stand_in) {
                emit_character(s, origin, target);
            }
            return;
        }
    }
    if (byte < 0) {
        // Where auto found no page for the whole text, the first error says so.
        const bool say_why = !page_.holds_everything && !auto_failure_told_;
        auto_failure_told_ = auto_failure_told_ || say_why;
        const std::string number = std::to_string(page.number);
        diagnostics_.error(origin, no_page_form_message(c, page) +
                                       (say_why ? " (auto: no code page holds every character "
                                                  "of the text; " +
                                                      number + " holds the most)"
                                                : ""));
        return;
    }
    if (const ByteMeaning why = meaning_in(target.place, byte); why.meaning) {
        std::string shown;
        append_utf8(shown, c);
        const std::string number = std::to_string(byte);
        diagnostics_.error(origin, "'" + shown + "' is byte " + number + ", " + why.meaning,
                           std::string(why.advice) + " (or {byte " + number + "})");
        return;
    }
    emit(static_cast<uint8_t>(byte), origin, target, true);
}

void SourceParser::cut_text(Origin origin, const std::string& passed, const std::string& volume) {
    diagnostics_.error(origin, "the text passes " + passed + " here, far more than a book of " +
                                   std::to_string(most_volumes) + " volumes of " + volume +
                                   " holds; the rest of the source is not read");
    out_.body_cut = true;
}

void SourceParser::emit(uint8_t byte, Origin origin, Target target, bool as_character) {
    if (target.place == TextPlace::body && !out_.body_cut) {
        if (out_.body.size() == most_body_bytes) {
            cut_text(origin, with_thousands(most_body_bytes) + " bytes",
                     with_thousands(most_document_characters) + " bytes");
        } else if (byte == carriage_return && out_.body_line_ends == most_body_line_ends) {
            cut_text(origin, with_thousands(most_body_line_ends) + " line ends",
                     with_thousands(most_document_lines) + " lines");
        }
        out_.body_line_ends += byte == carriage_return ? 1 : 0;
    }
    if (target.place == TextPlace::body && out_.body_cut) {
        return;
    }
    if (target.place == TextPlace::body) {
        if (after_link_ && as_character && byte >= '0' && byte <= '9') {
            diagnostics_.error(origin, "a digit right after a link would become part of its "
                                       "line number; put a blank or another character between");
        }
        after_link_ = false;
        if (out_.body.empty()) {
            out_.body_starts_with_text_character = as_character;
        }
    }
    if (paragraph_open_ && target.place == TextPlace::body && as_character && byte == ' ') {
        paragraph_blanks_.push_back(target.bytes->size());
    }
    target.bytes->push_back(byte);
    target.origins->push_back(origin);
}

} // namespace tessel
