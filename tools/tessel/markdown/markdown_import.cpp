#include "markdown/markdown_import.h"

#include "common/code_pages.h"
#include "common/screen_width.h"
#include "document/document_format.h"
#include "document/volume_area.h"
#include "markdown/front_matter.h"
#include "markdown/glyph_lines.h"
#include "markdown/heading_ids.h"
#include "markdown/markdown_chunks.h"
#include "markdown/table_layout.h"
#include "source/source_parser.h"
#include "source/source_text.h"
#include "source/suggestions.h"
#include "source/unicode_text.h"
#include "support/number_text.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string_view>

namespace tessel {

char32_t bullet_glyph_of(const CodePage& page) {
    // The small bullet (437's byte 249: no control code for a printer), else the middle dot,
    // else the square that every page has.
    for (const char32_t bullet : {U'∙', U'·'}) {
        if (byte_of_glyph(bullet, page) >= 128) {
            return bullet;
        }
    }
    return U'■';
}

namespace {

constexpr char32_t rule_glyph = U'─';
constexpr char32_t quote_bar_glyph = U'│';
constexpr size_t screen_lines = 22; // the text window of a 24-row terminal
// Lists and block quotes inside each other: each level takes two columns or more of the
// screen's 80, so deeper ones have no room left to show their text.
constexpr int most_nested_blocks = 32;
// What the import writes at most: what the largest book holds, however much a line of the
// text makes (an empty heading makes a box of three lines), so that the tool's memory stays
// within its bound. A text that makes more is refused where the book's room ends.
constexpr size_t most_written_characters = most_volumes * size_t{most_document_characters};
constexpr size_t most_written_lines = most_volumes * size_t{most_document_lines};
// A text within the size of a few volumes is parsed whole; a larger one a part at a time, of
// about this many bytes each, so that the parser's tree stays small.
constexpr size_t most_whole_text = 128 * 1024;
constexpr size_t part_bytes = 64 * 1024;
// The memory of the import, beside the program's own few megabytes: a part of ordinary text
// takes the parser a few megabytes; one of nothing but brackets, emphasis marks or nested
// quotes takes far more for its size, and has what the import does not hold already.
constexpr size_t import_memory_bytes = 54 * 1024 * 1024;
constexpr size_t least_parse_budget = 4 * 1024 * 1024;
// The columns of a table whose rule alone is longer than a volume holds.
constexpr size_t most_table_columns = (most_document_characters - 1) / 3;
// The headings the import keeps track of (their ids, for links, and the chapters' titles): far
// more than a book of 64 volumes has, and little memory each.
constexpr size_t most_headings = 16384;
// What is kept of a chapter's title: more than its line on the contents page and its volume's
// title show.
constexpr size_t most_chapter_glyphs = screen_columns + 1;
// The characters of one block of text (a paragraph, a heading, a table cell): twice what a
// volume holds, which no block larger than a volume can be shown in.
constexpr size_t most_block_glyphs = 2 * size_t{most_document_characters};
// Bytes that are no character: a text with more is no Markdown text.
constexpr size_t most_faults = 65536;

// The lines a block is written into: what stands in front of its first line (a list item's
// bullet) and of every other line (the hanging indent, the quote bars), and the width left.
struct Frame {
    Glyphs first_prefix;
    Glyphs prefix;
    bool first_pending = false;
    uint32_t width = 78;
    bool tight = false; // inside a tight list: no blank lines between its blocks
};

// The columns the screen has for a line of the frame, beside its indent and marks.
uint32_t screen_room(const Frame& frame) {
    const size_t prefix = std::max(frame.prefix.size(), frame.first_prefix.size());
    const auto columns = static_cast<size_t>(screen_columns);
    return prefix < columns ? static_cast<uint32_t>(columns - prefix) : 1;
}

// The first block of the document that shows something: raw HTML (badges, comments) is left
// out of the book, so it stands before no text.
cmark_node* first_shown_block(cmark_node* document) {
    cmark_node* node = cmark_node_first_child(document);
    while (node && cmark_node_get_type(node) == CMARK_NODE_HTML_BLOCK) {
        node = cmark_node_next(node);
    }
    return node;
}

std::string type_of(cmark_node* node) {
    const char* name = cmark_node_get_type_string(node);
    return name ? name : "";
}

std::u32string decoded(const char* utf8) {
    std::u32string text;
    if (!utf8) {
        return text;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p) {
        char32_t c = *p;
        int more = 0;
        if (c >= 0xF0) {
            c &= 0x07;
            more = 3;
        } else if (c >= 0xE0) {
            c &= 0x0F;
            more = 2;
        } else if (c >= 0xC0) {
            c &= 0x1F;
            more = 1;
        }
        ++p;
        for (; more > 0 && (*p & 0xC0) == 0x80; --more, ++p) {
            c = (c << 6) | (*p & 0x3F);
        }
        text.push_back(c);
    }
    return text;
}

// A byte of the text that is no character: not UTF-8, or a NUL.
struct Fault {
    uint32_t at = 0; // in the readable text, where U+FFFD stands for it
    uint8_t byte = 0;
};

struct ReadableText {
    Bytes text;
    std::vector<uint8_t> weight; // each byte's characters of the text: 0 inside a character
    std::vector<Fault> faults;
};

struct Chapter {
    std::string anchor;
    Glyphs text; // at the heading's own places, so that a fault in it is reported there once
    Origin origin;
};

class MarkdownImporter {
  public:
    MarkdownImporter(const ReadableText& readable, const FrontMatter& front_matter,
                     const ImportOptions& options, const CodePage& page, Diagnostics& diagnostics)
        : markdown_(readable.text), weight_(readable.weight), front_matter_(front_matter),
          options_(options), page_(page), bullet_glyph_(bullet_glyph_of(page)),
          diagnostics_(diagnostics) {
        const Bytes& markdown = readable.text;
        // Lines end as CommonMark ends them: with LF, CR LF or a CR alone. Counted first, so
        // that the table of their starts is made once, at its size.
        const auto ends_line = [&](size_t i) {
            return markdown[i] == '\n' ||
                   (markdown[i] == '\r' && (i + 1 == markdown.size() || markdown[i + 1] != '\n'));
        };
        size_t lines = 1;
        for (size_t i = 0; i < markdown.size(); ++i) {
            lines += ends_line(i) ? 1 : 0;
        }
        line_starts_.reserve(lines);
        line_starts_.push_back(0);
        for (size_t i = 0; i < markdown.size(); ++i) {
            if (ends_line(i)) {
                line_starts_.push_back(static_cast<uint32_t>(i + 1));
            }
        }
        // The column of every few bytes on its line, so that a place costs little anywhere in a
        // line, and the text's places take a little memory beside the text.
        checkpoints_.reserve(markdown.size() / column_step + 1);
        uint32_t column = 1;
        for (size_t i = 0; i <= markdown.size(); ++i) {
            if (i % column_step == 0) {
                checkpoints_.push_back(column);
            }
            if (i < markdown.size()) {
                column = markdown[i] == '\n' || markdown[i] == '\r' ? 1 : column + weight_[i];
            }
        }
        for (const Fault& fault : readable.faults) {
            const auto line = static_cast<uint32_t>(
                std::upper_bound(line_starts_.begin(), line_starts_.end(), fault.at) -
                line_starts_.begin());
            faults_.push_back({line, column_at(fault.at), fault.byte});
        }
    }

    ImportedSource run(const ChunkedText& chunked);

  private:
    static constexpr size_t column_step = 64;
    // The column of the byte `at` on its line: 1 + the characters before it.
    uint32_t column_at(size_t at) const {
        uint32_t column = checkpoints_[at / column_step];
        for (size_t i = at - at % column_step; i < at; ++i) {
            column = markdown_[i] == '\n' || markdown_[i] == '\r' ? 1 : column + weight_[i];
        }
        return column;
    }
    // The byte of the line's end (or the text's end) of line `index` (from 0).
    size_t line_end(size_t index) const {
        if (index + 1 >= line_starts_.size()) {
            return markdown_.size();
        }
        size_t end = line_starts_[index + 1] - 1;
        if (markdown_[end] == '\n' && end > line_starts_[index] && markdown_[end - 1] == '\r') {
            --end;
        }
        return end;
    }
    uint32_t line_length(size_t index) const { return column_at(line_end(index)) - 1; }
    // The parser's lines are the part's: the text's line is `line_offset_` further on.
    int start_line(cmark_node* node) const {
        return cmark_node_get_start_line(node) + line_offset_;
    }
    int end_line(cmark_node* node) const { return cmark_node_get_end_line(node) + line_offset_; }
    // Places: cmark counts columns in bytes, the diagnostics in characters.
    Origin place(int line, int byte_column) const;
    // The byte of the line `line` (one of the text's lines) at `byte_column`, at most its end.
    size_t byte_at(int line, int byte_column) const;
    Origin place_of(cmark_node* node) const {
        return place(start_line(node), cmark_node_get_start_column(node));
    }
    // The parser places an inline as if no code span before it in its block held a line end:
    // `shift_` moves the places after such a span to where they are. Each block of inlines
    // starts without a shift.
    struct Shift {
        int line = 0; // the parser's line of the last span's end; 0: no shift
        int line_delta = 0;
        int column_delta = 0; // in bytes, on `line` after the span
    };
    void shifted(int& line, int& byte_column) const;
    Origin inline_place_of(cmark_node* node) const {
        int line = start_line(node);
        int column = cmark_node_get_start_column(node);
        shifted(line, column);
        return place(line, column);
    }
    void block_inlines(cmark_node* parent, Emphasis emphasis, Glyphs& out) {
        shift_ = {};
        inlines(parent, emphasis, out);
        if (out.size() > most_block_glyphs) {
            // The text is cut here, so that the import's memory stays within its bound.
            report_error(place_of(parent),
                         "this block makes more than " + with_thousands(most_block_glyphs) +
                             " characters: a volume holds " +
                             with_thousands(most_document_characters) +
                             " bytes, and a volume never begins inside a paragraph, a heading "
                             "or a table cell");
        }
    }

    // A heading's characters at their places, without emphasis, links' labels or addresses.
    Glyphs heading_text(cmark_node* node);
    std::u32string plain_text(cmark_node* node) const;

    // Inline text.
    // Characters from one place on; `code` keeps them as they are (no stand-ins); `written` is
    // how the text wrote a character that an entity stands for.
    void add_text(const std::u32string& text, Origin origin, Emphasis emphasis, Glyphs& out,
                  bool code = false, const std::string& written = {});
    void add_character(char32_t c, Origin origin, Emphasis emphasis, Glyphs& out, bool code = false,
                       const std::string& written = {});
    // A text node's characters at their places: escapes and entities take their written width.
    void text_node(cmark_node* node, Emphasis emphasis, Glyphs& out);
    void inlines(cmark_node* parent, Emphasis emphasis, Glyphs& out);
    void code_span(cmark_node* node, Glyphs& out);
    // After a link's text (from `before` in `out`): its label digit or its address.
    void link_end(cmark_node* node, Emphasis emphasis, size_t before, Glyphs& out);
    void html_inline(cmark_node* node, Glyphs& out);

    // Blocks.
    void blocks(cmark_node* parent, Frame& frame);
    void block(cmark_node* node, Frame& frame);
    void heading(cmark_node* node, Frame& frame);
    void code_block(cmark_node* node, Frame& frame);
    void list(cmark_node* node, Frame& frame);
    void table(cmark_node* node, Frame& frame);

    void put_line(Frame& frame, const Glyphs& glyphs, Origin origin,
                  const std::string& anchor = {});
    void put_blank(Frame& frame);
    // True while the lines written leave room for one more of `characters`; else says once, at
    // `origin`, that the rest of the text is left out.
    bool room_for(size_t characters, Origin origin);
    void contents_page();
    // The book's settings from the command line or the front matter, as directive lines.
    void settings_lines(ImportedSource& result);
    void give_out_digits();
    std::set<size_t> volume_starts_of(const std::vector<uint32_t>& sizes) const;
    std::string volume_line_for(size_t line);

    // The lines written so far.
    size_t line_count() const { return line_begins_.size(); }
    // Writes a line of the book source (after the title line): its text at once, and what the
    // steps after the last line need of it (its anchors, where its links' digits go).
    void store_line(SourceLineOut& line, bool blank, uint8_t rank);
    void drop_last_line();
    // The lines from `first` on are left out: links to their anchors stay as text.
    void leave_out_from(size_t first);
    uint32_t anchor_number(const std::string& anchor);

    // What the text of a heading reports, kept until it is known whether the heading is the
    // title or a chapter, whose texts the import reads first.
    struct Effect {
        Origin origin;
        std::string message; // an error; empty: a character stood in for
        char32_t replaced = 0;
    };
    void report_error(Origin origin, std::string message) {
        if (recording_) {
            recording_->push_back({origin, std::move(message), 0});
        } else {
            diagnostics_.error(origin, std::move(message));
        }
    }
    void replay(const std::vector<Effect>& effects) {
        for (const Effect& effect : effects) {
            if (effect.message.empty()) {
                transliterated_.record(effect.replaced);
            } else {
                diagnostics_.error(effect.origin, effect.message);
            }
        }
    }
    std::vector<Effect>* recording_ = nullptr;

    // Parts of the text, parsed within the parser's budget; nullptr when a part would take
    // more, which is then reported.
    cmark_node* parse_part(const ChunkedText& chunked, size_t k, ParseBudget& budget);
    // The headings of every part, before any text is written: their ids, the title and the
    // chapters. False when the text is refused.
    bool read_headings(const ChunkedText& chunked, ParseBudget& first_budget,
                       cmark_node*& first_document);
    std::vector<cmark_node*> headings_of(cmark_node* document) const;

    const Bytes& markdown_;
    const std::vector<uint8_t>& weight_; // each byte's characters of the text
    const FrontMatter& front_matter_;
    const ImportOptions& options_;
    const CodePage& page_;
    char32_t bullet_glyph_;
    Diagnostics& diagnostics_;
    std::vector<uint32_t> line_starts_;
    std::vector<uint32_t> checkpoints_; // the column of every `column_step`th byte
    struct PlacedFault {
        uint32_t line;
        uint32_t column;
        uint8_t byte;
    };
    std::vector<PlacedFault> faults_; // in the order of their places
    int line_offset_ = 0;
    Shift shift_;

    HeadingIds ids_;
    std::vector<std::string> anchor_of_heading_;         // by the headings' order in the text
    std::map<cmark_node*, std::string> heading_anchors_; // of the part being written
    bool title_is_heading_ = false;                      // the text's first heading
    cmark_node* title_heading_ = nullptr;                // in the part being written
    Glyphs title_;
    bool plain_walk_ = false; // the text of a heading for the title or the contents page only
    Origin title_origin_;
    int chapter_level_ = 1;
    std::vector<Chapter> chapters_;

    // The lines written: the title's, kept to the end, and after it each line's source text
    // (one after the other in `written_`), its map and what else the book's last steps need.
    SourceLineOut title_line_;
    std::string written_;
    std::vector<uint32_t> line_begins_; // where each line's text begins in `written_`
    std::vector<MappedLine> maps_;
    std::map<size_t, std::vector<std::string>> anchors_of_line_;
    struct LinkUse {
        uint32_t line;
        uint32_t digit_at; // in `written_`
        uint32_t anchor;   // in `anchors_`
        bool left_out;     // its place is left out: the link stays as its text
        Origin origin;
    };
    std::vector<LinkUse> link_uses_;
    std::vector<std::string> anchors_;
    std::map<std::string, uint32_t> anchor_numbers_;
    Origin last_origin_;
    std::vector<bool> blank_;
    // Where a new volume may start, line by line: 6 at a chapter, 4 at the next heading level,
    // 2 after a blank line between blocks, 1 at a list item, 0 elsewhere (inside a paragraph,
    // code or a table).
    std::vector<uint8_t> start_rank_;
    uint8_t pending_rank_ = 0;
    std::vector<LabelledLink> links_;
    TransliterationSummary transliterated_;
    bool digits_repeat_ = false; // reported here once per screen, so the source allows it
    int nesting_ = 0;            // the lists and block quotes around the block being written
    bool too_deep_reported_ = false;
    size_t written_characters_ = 0;
    size_t store_bytes_ = 0; // what the lines written take in memory
    bool text_left_out_ = false;
    Origin left_out_at_; // where the room of the largest book ended
    bool refused_ = false;
};

void MarkdownImporter::shifted(int& line, int& byte_column) const {
    if (shift_.line == 0 || line < shift_.line) {
        return;
    }
    byte_column += line == shift_.line ? shift_.column_delta : 0;
    line += shift_.line_delta;
}

Origin MarkdownImporter::place(int line, int byte_column) const {
    if (line < 1 || line_starts_.empty()) {
        return {1, 1};
    }
    // A place after the text's last line (the end of a block that the text's end closes) is
    // the end of that line.
    if (static_cast<size_t>(line) > line_starts_.size()) {
        const auto last = static_cast<int>(line_starts_.size());
        return {static_cast<uint32_t>(last), column_at(line_end(line_starts_.size() - 1))};
    }
    return {static_cast<uint32_t>(line), column_at(byte_at(line, byte_column))};
}

size_t MarkdownImporter::byte_at(int line, int byte_column) const {
    const auto index = static_cast<size_t>(line) - 1;
    return std::min(line_starts_[index] + static_cast<size_t>(std::max(byte_column, 1)) - 1,
                    line_end(index));
}

std::u32string MarkdownImporter::plain_text(cmark_node* node) const {
    // Walked without recursion: emphasis may be nested as deep as the text is long.
    std::u32string text;
    cmark_iter* iter = cmark_iter_new(node);
    for (cmark_event_type event; (event = cmark_iter_next(iter)) != CMARK_EVENT_DONE;) {
        cmark_node* child = cmark_iter_get_node(iter);
        if (event != CMARK_EVENT_ENTER || child == node) {
            continue;
        }
        const cmark_node_type type = cmark_node_get_type(child);
        if (type == CMARK_NODE_TEXT || type == CMARK_NODE_CODE) {
            text += decoded(cmark_node_get_literal(child));
        } else if (type == CMARK_NODE_SOFTBREAK || type == CMARK_NODE_LINEBREAK) {
            text += U' ';
        }
    }
    cmark_iter_free(iter);
    return text;
}

Glyphs MarkdownImporter::heading_text(cmark_node* node) {
    Glyphs text;
    plain_walk_ = true;
    block_inlines(node, Emphasis::none, text);
    plain_walk_ = false;
    for (Glyph& glyph : text) {
        glyph.emphasis = Emphasis::none;
        glyph.character = glyph.character == hard_break ? U' ' : glyph.character;
    }
    return text;
}

std::vector<cmark_node*> MarkdownImporter::headings_of(cmark_node* document) const {
    std::vector<cmark_node*> headings;
    cmark_iter* iter = cmark_iter_new(document);
    for (cmark_event_type event; (event = cmark_iter_next(iter)) != CMARK_EVENT_DONE;) {
        cmark_node* node = cmark_iter_get_node(iter);
        if (event == CMARK_EVENT_ENTER && cmark_node_get_type(node) == CMARK_NODE_HEADING) {
            headings.push_back(node);
        }
    }
    cmark_iter_free(iter);
    return headings;
}

cmark_node* MarkdownImporter::parse_part(const ChunkedText& chunked, size_t k,
                                         ParseBudget& budget) {
    uint32_t lines_before = 0;
    const std::string source = chunk_source(markdown_, chunked, k, lines_before);
    const MarkdownChunk& chunk = chunked.chunks[k];
    line_offset_ = static_cast<int>(chunk.first_line) - 1 - static_cast<int>(lines_before);
    // What the import holds already: the text, its places, the headings and the lines written.
    const size_t held = markdown_.size() + weight_.size() + line_starts_.size() * 4 +
                        checkpoints_.size() * 4 +
                        anchor_of_heading_.size() * (512 + most_chapter_glyphs * sizeof(Glyph)) +
                        chapters_.size() * most_chapter_glyphs * sizeof(Glyph) + store_bytes_ +
                        anchors_.size() * 96 + source.size();
    budget.set_most_bytes(held + least_parse_budget < import_memory_bytes
                              ? import_memory_bytes - held
                              : least_parse_budget);
    cmark_node* document = budget.parse(source);
    if (!document) {
        const auto last_line =
            static_cast<size_t>(std::upper_bound(line_starts_.begin(), line_starts_.end(),
                                                 chunk.end > chunk.begin ? chunk.end - 1 : 0) -
                                line_starts_.begin());
        diagnostics_.error(
            {chunk.first_line, 1},
            "the Markdown parser would take more than the " +
                std::to_string(budget.most_bytes() / (1024 * 1024)) + " MB left to it for the " +
                with_thousands(chunk.end - chunk.begin) + " bytes from here to line " +
                with_thousands(last_line) +
                " (brackets, emphasis marks or nesting cost it the most); headings or blank "
                "lines between its blocks let it read the text a part at a time");
        refused_ = true;
    }
    return document;
}

bool MarkdownImporter::read_headings(const ChunkedText& chunked, ParseBudget& first_budget,
                                     cmark_node*& first_document) {
    ids_.reserve_anchor("contents");
    // What is kept of a heading: its text only while it may be the title or a chapter, which
    // are the headings of the highest level after the first.
    struct Seen {
        int level = 0;
        Origin origin;
        Glyphs text;
        std::vector<Effect> effects;
        size_t index = 0;
    };
    Seen first;
    std::vector<Seen> highest; // after the first, of the highest level among them
    int highest_level = 7;
    size_t level_1 = 0;
    bool first_is_shown_first = false;
    bool shown_before = false; // a block that shows something stood in an earlier part
    const auto seen_of = [&](cmark_node* node, size_t index) {
        Seen seen;
        seen.level = cmark_node_get_heading_level(node);
        seen.origin = place_of(node);
        seen.index = index;
        recording_ = &seen.effects;
        seen.text = heading_text(node);
        recording_ = nullptr;
        if (index > 0 && seen.text.size() > most_chapter_glyphs) {
            seen.text.resize(most_chapter_glyphs);
        }
        seen.text.shrink_to_fit();
        return seen;
    };
    for (size_t k = 0; k < chunked.chunks.size(); ++k) {
        std::unique_ptr<ParseBudget> budget;
        if (k > 0) {
            budget = std::make_unique<ParseBudget>();
        }
        cmark_node* document = parse_part(chunked, k, k == 0 ? first_budget : *budget);
        if (!document) {
            return false;
        }
        const std::vector<cmark_node*> headings = headings_of(document);
        cmark_node* shown = first_shown_block(document);
        for (cmark_node* node : headings) {
            const size_t index = anchor_of_heading_.size();
            if (index == most_headings) {
                diagnostics_.error(place_of(node),
                                   "more than " + with_thousands(most_headings) +
                                       " headings, the most that the import keeps track of");
                refused_ = true;
                return false;
            }
            std::string text; // UTF-8, as GitHub keeps letters beyond ASCII in its ids
            for (const char32_t c : plain_text(node)) {
                append_utf8(text, c);
            }
            anchor_of_heading_.push_back(ids_.add(text));
            const int level = cmark_node_get_heading_level(node);
            level_1 += level == 1 ? 1 : 0;
            if (index == 0) {
                first = seen_of(node, index);
                first_is_shown_first = !shown_before && shown == node;
                continue;
            }
            if (level < highest_level) {
                highest.clear();
                highest_level = level;
            }
            if (level == highest_level) {
                highest.push_back(seen_of(node, index));
            }
        }
        shown_before = shown_before || shown != nullptr;
        if (chunked.chunks.size() == 1) {
            first_document = document; // kept for the writing
        } else if (k == 0) {
            first_budget.clear();
        }
    }
    // One level-1 heading that comes first is the book's title; the chapters are the headings
    // of the highest level among the rest.
    // The title is the one level-1 heading when it stands before any body text (before the
    // front matter's title, which a document's own first heading usually repeats); a title
    // given on the command line leaves every heading in the text, and a heading after body
    // text stays a heading of it.
    const bool any = !anchor_of_heading_.empty();
    if (options_.given_title.empty() && any && first.level == 1 && level_1 == 1 &&
        first_is_shown_first) {
        title_is_heading_ = true;
        replay(first.effects);
        title_ = first.text;
        title_origin_ = first.origin;
    }
    chapter_level_ = highest_level;
    if (any && !title_is_heading_) {
        chapter_level_ = std::min(chapter_level_, first.level);
    }
    if (any && !title_is_heading_ && first.level == chapter_level_) {
        replay(first.effects);
        chapters_.push_back({anchor_of_heading_[0], first.text, first.origin});
    }
    if (highest_level == chapter_level_) {
        for (const Seen& seen : highest) {
            replay(seen.effects);
            chapters_.push_back({anchor_of_heading_[seen.index], seen.text, seen.origin});
        }
    }
    return true;
}

void MarkdownImporter::add_text(const std::u32string& text, Origin origin, Emphasis emphasis,
                                Glyphs& out, bool code, const std::string& written) {
    for (const char32_t c : text) {
        add_character(c, origin, emphasis, out, code, written);
        ++origin.column;
    }
}

void MarkdownImporter::add_character(char32_t c, Origin origin, Emphasis emphasis, Glyphs& out,
                                     bool code, const std::string& written) {
    // The parser's places of inlines on the lazy lines of a quote or a list item (lines
    // without the block's marks) may lie past the line's end: they are kept on the line.
    Origin shown = origin;
    if (shown.line >= 1 && shown.line <= line_starts_.size()) {
        shown.column = std::min(shown.column, std::max(line_length(shown.line - 1), 1u));
    }
    code = code || emphasis == Emphasis::code;
    if (c == U'\uFFFD') {
        const auto fault = std::lower_bound(
            faults_.begin(), faults_.end(), origin, [](const PlacedFault& f, const Origin& o) {
                return f.line != o.line ? f.line < o.line : f.column < o.column;
            });
        if (fault != faults_.end() && fault->line == origin.line &&
            fault->column == origin.column) {
            report_error(origin, fault->byte == 0
                                     ? "control character U+0000 in the text"
                                     : "byte " + two_hex_digits(fault->byte) +
                                           "h is not UTF-8: a Markdown text is written in UTF-8");
            out.push_back({U'?', emphasis, shown, no_link});
            return;
        }
    }
    if (c >= 0x80 && byte_of_glyph(c, page_) < 0) {
        if (options_.transliterate && !code) {
            if (const auto stand_in = stand_in_for(c, page_)) {
                if (recording_) {
                    recording_->push_back({origin, {}, c});
                } else {
                    transliterated_.record(c);
                }
                for (const char32_t s : *stand_in) {
                    out.push_back({s, emphasis, shown, no_link});
                }
                return;
            }
        }
        if (!written.empty()) {
            report_error(origin, no_page_form_message(c, page_, written));
            out.push_back({U'?', emphasis, shown, no_link});
            return;
        }
    }
    out.push_back({c == U'\t' ? U' ' : c, emphasis, shown, no_link});
}

void MarkdownImporter::text_node(cmark_node* node, Emphasis emphasis, Glyphs& out) {
    const std::u32string literal = decoded(cmark_node_get_literal(node));
    int line = start_line(node);
    int byte_column = cmark_node_get_start_column(node);
    shifted(line, byte_column);
    if (line < 1 || static_cast<size_t>(line) > line_starts_.size()) {
        add_text(literal, place(line, byte_column), emphasis, out);
        return;
    }
    size_t at = byte_at(line, byte_column);
    const size_t end = line_end(static_cast<size_t>(line) - 1);
    const auto here = [&] { return Origin{static_cast<uint32_t>(line), column_at(at)}; };
    // On the lazy lines of a quote or a list item (without the blocks' marks), the parser's
    // column counts the marks all the same: the text stands where its first characters do,
    // the place nearest the parser's on the line.
    if (!literal.empty() && at < end) {
        std::string wanted;
        for (size_t k = 0; k < literal.size() && wanted.size() < 12; ++k) {
            const char32_t c = literal[k];
            if (k > 0 && !(c >= U'0' && c <= U'9') && !(c >= U'a' && c <= U'z') &&
                !(c >= U'A' && c <= U'Z') && c != U' ' && c < 0x80) {
                break; // punctuation may stand escaped in the text
            }
            append_utf8(wanted, c);
        }
        const auto same = [](uint8_t a, char b) { return a == static_cast<uint8_t>(b); };
        // The marks the parser counts take a few columns for each block: the text is looked for
        // near its place only, so that a long line of many texts costs no more than a short one.
        constexpr size_t near = 256;
        const size_t start = line_starts_[static_cast<size_t>(line) - 1];
        const auto line_begin =
            markdown_.begin() + static_cast<long>(at > start + near ? at - near : start);
        const auto line_end = markdown_.begin() + static_cast<long>(std::min(end, at + near));
        const auto parser_place = markdown_.begin() + static_cast<long>(at);
        if (!std::equal(wanted.begin(), wanted.end(), parser_place,
                        parser_place + std::min<long>(static_cast<long>(wanted.size()),
                                                      line_end - parser_place),
                        [](char b, uint8_t a) { return a == static_cast<uint8_t>(b); })) {
            auto best = line_end;
            for (auto found = std::search(line_begin, line_end, wanted.begin(), wanted.end(), same);
                 found != line_end;
                 found = std::search(found + 1, line_end, wanted.begin(), wanted.end(), same)) {
                if (best == line_end ||
                    std::abs(found - parser_place) < std::abs(best - parser_place)) {
                    best = found;
                }
            }
            if (best != line_end) {
                at = static_cast<size_t>(best - markdown_.begin());
            }
        }
    }
    for (size_t i = 0; i < literal.size(); ++i) {
        if (out.size() > most_block_glyphs) {
            break; // a block larger than a volume: reported once it ends
        }
        const char32_t c = literal[i];
        if (at >= end) {
            add_character(c, place(line, byte_column + 1000000), emphasis, out);
            continue;
        }
        char32_t written = 0;
        const size_t length = std::max<size_t>(decode_one(markdown_, at, written), 1);
        const Origin origin = here();
        // An entity: "&name;" or "&#number;", unless the text kept it as it stands.
        if (written == U'&') {
            size_t semicolon = at + 1;
            while (semicolon < end && semicolon < at + 40 && markdown_[semicolon] != ';' &&
                   markdown_[semicolon] != ' ' && markdown_[semicolon] != '&') {
                ++semicolon;
            }
            const bool kept_as_written = c == U'&' && i + 1 < literal.size() && at + 1 < end &&
                                         literal[i + 1] == static_cast<char32_t>(markdown_[at + 1]);
            if (semicolon < end && markdown_[semicolon] == ';' && semicolon > at + 1 &&
                !kept_as_written) {
                const std::string entity(markdown_.begin() + static_cast<long>(at),
                                         markdown_.begin() + static_cast<long>(semicolon + 1));
                at = semicolon + 1;
                add_character(c, origin, emphasis, out, false, entity);
                continue;
            }
        }
        if (written == c) {
            at += length;
            add_character(c, origin, emphasis, out);
            continue;
        }
        if (written == U'\\' && at + 1 < end && markdown_[at + 1] == c) {
            at += 2; // an escaped punctuation character
            add_character(c, origin, emphasis, out);
            continue;
        }
        at += length;
        add_character(c, origin, emphasis, out);
    }
}

void MarkdownImporter::inlines(cmark_node* parent, Emphasis emphasis, Glyphs& out) {
    // Walked without recursion: emphasis may be nested as deep as the text is long. Each open
    // container keeps the emphasis outside it and, for a link, where its text began.
    struct Open {
        Emphasis outside;
        size_t text_start;
    };
    std::vector<Open> open;
    cmark_iter* iter = cmark_iter_new(parent);
    for (cmark_event_type event; (event = cmark_iter_next(iter)) != CMARK_EVENT_DONE;) {
        cmark_node* node = cmark_iter_get_node(iter);
        if (node == parent) {
            continue;
        }
        const cmark_node_type type = cmark_node_get_type(node);
        if (event == CMARK_EVENT_EXIT) {
            if (type_of(node) == "strikethrough" && !plain_walk_) {
                add_text(U"~~", out.empty() ? inline_place_of(node) : out.back().origin, emphasis,
                         out);
            }
            emphasis = open.back().outside;
            if (type == CMARK_NODE_LINK) {
                link_end(node, emphasis, open.back().text_start, out);
            }
            open.pop_back();
            continue;
        }
        // The leaves of a block larger than a volume are passed over: it is reported once it
        // ends. Every container is still entered, so that its leaving finds it open.
        const bool leaf = type == CMARK_NODE_TEXT || type == CMARK_NODE_CODE ||
                          type == CMARK_NODE_SOFTBREAK || type == CMARK_NODE_LINEBREAK ||
                          type == CMARK_NODE_HTML_INLINE;
        if (out.size() > most_block_glyphs && leaf) {
            continue;
        }
        const Origin origin = inline_place_of(node);
        switch (type) {
        case CMARK_NODE_TEXT:
            text_node(node, emphasis, out);
            continue;
        case CMARK_NODE_CODE:
            code_span(node, out);
            continue;
        case CMARK_NODE_SOFTBREAK:
            out.push_back({U' ', emphasis, out.empty() ? origin : out.back().origin, no_link});
            continue;
        case CMARK_NODE_LINEBREAK:
            out.push_back(
                {hard_break, emphasis, out.empty() ? origin : out.back().origin, no_link});
            continue;
        case CMARK_NODE_HTML_INLINE:
            html_inline(node, out);
            continue;
        default:
            break;
        }
        // A container, entered and left even when empty: emphasis, strong, a link, an image
        // (its alt text), strikethrough.
        open.push_back({emphasis, out.size()});
        if (type == CMARK_NODE_EMPH) {
            emphasis = emphasis == Emphasis::none   ? Emphasis::italic
                       : emphasis == Emphasis::bold ? Emphasis::bold_italic
                                                    : emphasis;
        } else if (type == CMARK_NODE_STRONG) {
            emphasis = emphasis == Emphasis::none     ? Emphasis::bold
                       : emphasis == Emphasis::italic ? Emphasis::bold_italic
                                                      : emphasis;
        } else if (type_of(node) == "strikethrough" && !plain_walk_) {
            // Struck text keeps its tildes: the screen has no line through letters.
            add_text(U"~~", origin, emphasis, out);
        }
    }
    cmark_iter_free(iter);
}

// A code span's characters at their places: its text follows the Markdown text from after the
// opening backticks; a line end stands for the blank it becomes, and the next line goes on at
// the span's next character (after the blanks that begin the line, or the marks of the blocks
// that the span stands in).
void MarkdownImporter::code_span(cmark_node* node, Glyphs& out) {
    const std::u32string literal = decoded(cmark_node_get_literal(node));
    int line = start_line(node);
    int byte_column = cmark_node_get_start_column(node);
    shifted(line, byte_column);
    if (line < 1 || static_cast<size_t>(line) > line_starts_.size()) {
        add_text(literal, place(line, byte_column), Emphasis::code, out);
        return;
    }
    Origin here = place(line, byte_column);
    size_t at = byte_at(line, byte_column);
    const auto at_line_end = [&] {
        return at >= markdown_.size() || markdown_[at] == '\n' || markdown_[at] == '\r';
    };
    const auto character_here = [&](size_t& length) {
        char32_t c = 0;
        length = std::max<size_t>(decode_one(markdown_, at, c), 1);
        return c;
    };
    const auto step = [&] {
        size_t length = 0;
        character_here(length);
        at += length;
        ++here.column;
    };
    while (!at_line_end() && (markdown_[at] & 0xC0) == 0x80) {
        ++at; // to the character that the column names
    }
    // The parser's place is the span's text; on a line after the first of an indented
    // paragraph it may lie further on, at the closing backticks: back to after the opening ones.
    if (!at_line_end() && markdown_[at] == '`') {
        const size_t line_start = line_starts_[here.line - 1];
        size_t opening = at;
        while (opening > line_start && markdown_[opening - 1] != '`') {
            --opening;
        }
        if (opening > line_start) {
            at = opening;
            here.column = column_at(opening);
        }
    }
    for (size_t i = 0; i < literal.size(); ++i) {
        if (out.size() > most_block_glyphs) {
            break; // a block larger than a volume: reported once it ends
        }
        const char32_t c = literal[i];
        if (i == 0 && c != U' ' && !at_line_end() && markdown_[at] == ' ') {
            step(); // the blank that the span's text loses at each end
        }
        add_text(std::u32string(1, c), here, Emphasis::code, out);
        if (!at_line_end()) {
            step();
            continue;
        }
        if (c != U' ' || here.line >= line_starts_.size()) {
            continue; // only a blank stands for a line end
        }
        ++here.line;
        here.column = 1;
        at = line_starts_[here.line - 1];
        if (i + 1 == literal.size()) {
            continue;
        }
        const size_t line_start = at;
        const uint32_t line_column = here.column;
        size_t length = 0;
        while (!at_line_end() && character_here(length) != literal[i + 1]) {
            step();
        }
        if (at_line_end()) { // not found: from the line's start
            at = line_start;
            here.column = line_column;
        }
    }
    // Past the closing backticks: where the parser's places after the span are shifted to.
    if (!at_line_end() && markdown_[at] == ' ') {
        step();
    }
    int closing = 0;
    while (!at_line_end() && markdown_[at] == '`') {
        step();
        ++closing;
    }
    const int last_line = end_line(node);
    if (last_line >= 1 && here.line <= line_starts_.size()) {
        const auto real_column = static_cast<int>(at - line_starts_[here.line - 1]) + 1;
        shift_ = {last_line, static_cast<int>(here.line) - last_line,
                  real_column - (cmark_node_get_end_column(node) + closing + 1)};
    }
}

void MarkdownImporter::link_end(cmark_node* node, Emphasis emphasis, size_t before, Glyphs& out) {
    if (plain_walk_) {
        return;
    }
    const Origin origin = inline_place_of(node);
    const std::string url = cmark_node_get_url(node) ? cmark_node_get_url(node) : "";
    if (!url.empty() && url[0] == '#') {
        const std::string anchor = ids_.anchor_for(url.substr(1));
        if (!anchor.empty()) {
            out.push_back({U' ', emphasis, origin, no_link});
            out.push_back({U'[', Emphasis::none, origin, no_link});
            links_.push_back({anchor, '1'});
            out.push_back({U'1', Emphasis::none, origin, static_cast<int>(links_.size() - 1)});
            out.push_back({U']', Emphasis::none, origin, no_link});
            return;
        }
        diagnostics_.warning(origin, "heading-link",
                             "no heading has the id '" + url.substr(1) + "'" +
                                 did_you_mean(url.substr(1), ids_.ids()) +
                                 "; the link's address stays in the text");
    }
    if (url.empty()) {
        return;
    }
    // A link elsewhere keeps its address in sight, unless the text is the address.
    std::u32string text;
    for (size_t i = before; i < out.size(); ++i) {
        text += out[i].character;
    }
    const std::u32string address = decoded(url.c_str());
    if (text == address || U"mailto:" + text == address) {
        return;
    }
    out.push_back({U' ', Emphasis::none, origin, no_link});
    add_text(U"<" + address + U">", origin, Emphasis::none, out);
}

void MarkdownImporter::html_inline(cmark_node* node, Glyphs& out) {
    if (plain_walk_) {
        return;
    }
    std::string html = cmark_node_get_literal(node) ? cmark_node_get_literal(node) : "";
    std::string tag;
    for (const char c : html) {
        if (c != ' ' && c != '/') {
            tag += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        }
    }
    if (tag == "<br>") {
        out.push_back({hard_break, Emphasis::none, place_of(node), no_link});
        return;
    }
    if (html.rfind("<!--", 0) == 0) {
        return; // a comment says nothing to the reader
    }
    diagnostics_.warning(place_of(node), "raw-html", "raw HTML is left out of the book");
}

void MarkdownImporter::put_line(Frame& frame, const Glyphs& glyphs, Origin origin,
                                const std::string& anchor) {
    if (!room_for(glyphs.size(), origin)) {
        return;
    }
    SourceLineOut line;
    line.glyphs = frame.first_pending ? frame.first_prefix : frame.prefix;
    frame.first_pending = false;
    line.glyphs.insert(line.glyphs.end(), glyphs.begin(), glyphs.end());
    if (!anchor.empty()) {
        line.anchors.push_back(anchor);
    }
    line.origin = origin;
    store_line(line, false, pending_rank_);
    pending_rank_ = 0;
}

bool MarkdownImporter::room_for(size_t characters, Origin origin) {
    if (text_left_out_ || refused_) {
        return false;
    }
    written_characters_ += characters + 1; // and the line end
    if (written_characters_ <= most_written_characters && line_count() < most_written_lines) {
        return true;
    }
    text_left_out_ = true;
    left_out_at_ = origin;
    return false;
}

void MarkdownImporter::put_blank(Frame& frame) {
    if (line_count() <= 1 || blank_.back() || frame.first_pending || frame.tight) {
        return;
    }
    if (!room_for(0, last_origin_)) {
        return;
    }
    SourceLineOut line;
    line.glyphs = frame.prefix;
    line.origin = last_origin_;
    store_line(line, true, 0);
    pending_rank_ = std::max<uint8_t>(pending_rank_, 2);
}

uint32_t MarkdownImporter::anchor_number(const std::string& anchor) {
    const auto [found, added] =
        anchor_numbers_.emplace(anchor, static_cast<uint32_t>(anchors_.size()));
    if (added) {
        anchors_.push_back(anchor);
    }
    return found->second;
}

void MarkdownImporter::store_line(SourceLineOut& line, bool blank, uint8_t rank) {
    const auto index = static_cast<uint32_t>(line_count());
    if (index == 1 && title_is_heading_) {
        // A link to the title heading leads to the top of the book.
        line.anchors.insert(line.anchors.begin(), anchor_of_heading_[0]);
    }
    MappedLine mapped;
    std::vector<size_t> digits;
    const std::string text = write_line(line, links_, mapped, &digits);
    const auto begin = static_cast<uint32_t>(written_.size());
    const size_t first_use = link_uses_.size();
    size_t next_digit = 0;
    for (const Glyph& glyph : line.glyphs) {
        if (glyph.link != no_link) {
            const std::string& anchor = links_[static_cast<size_t>(glyph.link)].anchor;
            link_uses_.push_back({index, static_cast<uint32_t>(begin + digits[next_digit++]),
                                  anchor_number(anchor), false, glyph.origin});
        }
    }
    // What the line holds in memory, the C library's own bytes beside each block counted.
    constexpr size_t block_overhead = 16;
    store_bytes_ += text.size() + sizeof(uint32_t) + sizeof(MappedLine) + 2 +
                    (mapped.spans.capacity() * sizeof(SourceSpan) + block_overhead) +
                    (link_uses_.size() - first_use) * sizeof(LinkUse);
    for (const std::string& anchor : line.anchors) {
        store_bytes_ += 96 + anchor.size();
    }
    written_ += text;
    line_begins_.push_back(begin);
    maps_.push_back(std::move(mapped));
    if (!line.anchors.empty()) {
        anchors_of_line_[index] = std::move(line.anchors);
    }
    blank_.push_back(blank);
    start_rank_.push_back(rank);
    last_origin_ = line.origin;
}

void MarkdownImporter::drop_last_line() {
    const size_t last = line_count() - 1;
    written_.resize(line_begins_.back());
    line_begins_.pop_back();
    maps_.pop_back();
    anchors_of_line_.erase(last);
    while (!link_uses_.empty() && link_uses_.back().line == last) {
        link_uses_.pop_back();
    }
    blank_.pop_back();
    start_rank_.pop_back();
}

void MarkdownImporter::leave_out_from(size_t first) {
    while (line_count() > first) {
        drop_last_line();
    }
    // Links to headings that were left out lead nowhere: their digits stay as text.
    std::set<uint32_t> kept;
    for (const auto& [line, anchors] : anchors_of_line_) {
        for (const std::string& anchor : anchors) {
            if (const auto found = anchor_numbers_.find(anchor); found != anchor_numbers_.end()) {
                kept.insert(found->second);
            }
        }
    }
    for (LinkUse& use : link_uses_) {
        use.left_out = !kept.contains(use.anchor);
    }
}

void MarkdownImporter::blocks(cmark_node* parent, Frame& frame) {
    if (nesting_ > most_nested_blocks) {
        if (!too_deep_reported_) {
            diagnostics_.error(place_of(parent),
                               "lists and block quotes nested more than " +
                                   std::to_string(most_nested_blocks) +
                                   " deep: the screen has no room for their text");
            too_deep_reported_ = true;
        }
        return;
    }
    ++nesting_;
    for (cmark_node* node = cmark_node_first_child(parent); node; node = cmark_node_next(node)) {
        block(node, frame);
    }
    --nesting_;
}

void MarkdownImporter::block(cmark_node* node, Frame& frame) {
    const Origin origin = place_of(node);
    switch (cmark_node_get_type(node)) {
    case CMARK_NODE_PARAGRAPH: {
        Glyphs text;
        block_inlines(node, Emphasis::none, text);
        if (text.empty()) {
            return; // a paragraph of raw HTML only
        }
        put_blank(frame);
        for (const Glyphs& line : fill_glyphs(text, frame.width, screen_room(frame))) {
            put_line(frame, line, line.empty() ? origin : line.front().origin);
        }
        return;
    }
    case CMARK_NODE_HEADING:
        heading(node, frame);
        return;
    case CMARK_NODE_CODE_BLOCK:
        code_block(node, frame);
        return;
    case CMARK_NODE_LIST:
        list(node, frame);
        return;
    case CMARK_NODE_BLOCK_QUOTE: {
        put_blank(frame);
        Frame inner = frame;
        const Glyphs bar = glyphs_of(std::u32string{quote_bar_glyph, U' '}, origin);
        inner.first_prefix.insert(inner.first_prefix.end(), bar.begin(), bar.end());
        inner.prefix.insert(inner.prefix.end(), bar.begin(), bar.end());
        inner.width = frame.width > 4 ? frame.width - 2 : frame.width;
        inner.tight = false;
        const size_t first = line_count();
        blocks(node, inner);
        frame.first_pending = frame.first_pending && line_count() == first;
        return;
    }
    case CMARK_NODE_THEMATIC_BREAK:
        put_blank(frame);
        put_line(frame, Glyphs(frame.width, {rule_glyph, Emphasis::none, origin, no_link}), origin);
        return;
    case CMARK_NODE_HTML_BLOCK: {
        const char* html = cmark_node_get_literal(node);
        if (!html || std::strncmp(html, "<!--", 4) != 0) {
            diagnostics_.warning(origin, "raw-html", "an HTML block is left out of the book");
        }
        return;
    }
    default:
        break;
    }
    if (type_of(node) == "table") {
        table(node, frame);
        return;
    }
    blocks(node, frame);
}

void MarkdownImporter::heading(cmark_node* node, Frame& frame) {
    if (node == title_heading_) {
        return; // on the title row
    }
    const Origin origin = place_of(node);
    const std::string& anchor = heading_anchors_[node];
    Glyphs text;
    block_inlines(node, Emphasis::bold, text);
    for (Glyph& glyph : text) {
        glyph.emphasis = Emphasis::bold;
    }
    frame.tight = false;
    put_blank(frame);
    const int level = cmark_node_get_heading_level(node);
    if (level <= chapter_level_ + 1) {
        pending_rank_ = level == chapter_level_ ? 6 : 4;
    }
    if (level == chapter_level_) {
        // A chapter in a box.
        const uint32_t inner = frame.width > 8 ? frame.width - 4 : frame.width;
        const std::vector<Glyphs> lines = fill_glyphs(text, inner);
        size_t widest = 0;
        for (const Glyphs& line : lines) {
            widest = std::max(widest, line.size());
        }
        const auto glyph = [&](char32_t c) { return Glyph{c, Emphasis::none, origin, no_link}; };
        Glyphs top(1, glyph(U'╔'));
        top.insert(top.end(), widest + 2, glyph(U'═'));
        top.push_back(glyph(U'╗'));
        put_line(frame, top, origin, anchor);
        for (const Glyphs& line : lines) {
            Glyphs row = {glyph(U'║'), glyph(U' ')};
            row.insert(row.end(), line.begin(), line.end());
            row.insert(row.end(), widest - line.size() + 1, glyph(U' '));
            row.push_back(glyph(U'║'));
            put_line(frame, row, origin);
        }
        Glyphs bottom(1, glyph(U'╚'));
        bottom.insert(bottom.end(), widest + 2, glyph(U'═'));
        bottom.push_back(glyph(U'╝'));
        put_line(frame, bottom, origin);
    } else {
        const std::vector<Glyphs> lines = fill_glyphs(text, frame.width, screen_room(frame));
        size_t widest = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            put_line(frame, lines[i], origin, i == 0 ? anchor : std::string());
            widest = std::max(widest, lines[i].size());
        }
        if (level == chapter_level_ + 1) {
            put_line(frame, Glyphs(widest, {rule_glyph, Emphasis::none, origin, no_link}), origin);
        }
    }
    put_blank(frame);
}

void MarkdownImporter::code_block(cmark_node* node, Frame& frame) {
    const Origin origin = place_of(node);
    int fence_length = 0;
    int fence_offset = 0;
    char fence_character = 0;
    const bool fenced =
        cmark_node_get_fenced(node, &fence_length, &fence_offset, &fence_character) != 0;
    // The parser's own text of the block, not a copy: a block of code may be the whole text.
    const std::string_view literal_bytes =
        cmark_node_get_literal(node) ? cmark_node_get_literal(node) : "";
    put_blank(frame);
    uint32_t line = origin.line + (fenced ? 1 : 0);
    size_t at = 0;
    while (at < literal_bytes.size()) {
        size_t end = literal_bytes.find('\n', at);
        if (end == std::string::npos) {
            end = literal_bytes.size();
        }
        // The code line is the end of its Markdown line (after the marks of the blocks it
        // stands in and its indent): each character at its own column there.
        if (end - at > 2 * size_t{most_document_characters}) {
            report_error({line, 1}, "this line of code has more than " +
                                        with_thousands(2 * size_t{most_document_characters}) +
                                        " bytes: a volume holds " +
                                        with_thousands(most_document_characters));
            ++line;
            at = end + 1;
            continue;
        }
        const std::string_view code = literal_bytes.substr(at, end - at);
        size_t byte = 0;
        bool placed = false;
        if (line >= 1 && line <= line_starts_.size()) {
            const size_t line_start = line_starts_[line - 1];
            const size_t end_byte = line_end(line - 1);
            if (end_byte - line_start >= code.size() &&
                std::equal(code.begin(), code.end(),
                           markdown_.begin() + static_cast<long>(end_byte - code.size()),
                           [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; })) {
                byte = end_byte - code.size();
                placed = true;
            }
        }
        // The line as a terminal shows it: TABs to the next multiple of 8 columns.
        Glyphs glyphs(2, {U' ', Emphasis::none, {line, 1}, no_link});
        const Bytes code_bytes(code.begin(), code.end());
        uint32_t column = 1;
        for (size_t i = 0; i < code_bytes.size();) {
            char32_t c = 0;
            const size_t length = std::max<size_t>(decode_one(code_bytes, i, c), 1);
            const Origin here{line, placed ? column_at(byte + i) : column};
            if (c == U'\t') {
                const size_t blanks = 8 - (glyphs.size() - 2) % 8;
                for (size_t k = 0; k < blanks; ++k) {
                    glyphs.push_back({U' ', Emphasis::none, here, no_link});
                }
            } else {
                add_text(std::u32string(1, c), here, Emphasis::none, glyphs, true);
            }
            i += length;
            ++column;
        }
        put_line(frame, glyphs, {line, glyphs.size() > 2 ? glyphs[2].origin.column : 1});
        ++line;
        at = end + 1;
    }
    put_blank(frame);
}

void MarkdownImporter::list(cmark_node* node, Frame& frame) {
    const bool ordered = cmark_node_get_list_type(node) == CMARK_ORDERED_LIST;
    const bool tight = cmark_node_get_list_tight(node) != 0;
    int number = cmark_node_get_list_start(node);
    const char delimiter = cmark_node_get_list_delim(node) == CMARK_PAREN_DELIM ? ')' : '.';
    // The markers' width: the widest number of the list.
    size_t items = 0;
    for (cmark_node* item = cmark_node_first_child(node); item; item = cmark_node_next(item)) {
        ++items;
    }
    const size_t marker_width =
        ordered ? std::to_string(number + static_cast<int>(items) - 1).size() + 2 : 2;
    put_blank(frame);
    for (cmark_node* item = cmark_node_first_child(node); item; item = cmark_node_next(item)) {
        const Origin origin = place_of(item);
        std::u32string marker;
        if (ordered) {
            const std::string digits = std::to_string(number++);
            marker = std::u32string(marker_width - 2 - digits.size(), U' ') +
                     std::u32string(digits.begin(), digits.end()) + char32_t(delimiter) + U' ';
        } else {
            marker = std::u32string(1, bullet_glyph_) + U" ";
        }
        if (type_of(item) == "tasklist") {
            marker += cmark_gfm_extensions_get_tasklist_item_checked(item) ? U"[x] " : U"[ ] ";
        }
        Frame inner;
        inner.first_prefix = frame.first_pending ? frame.first_prefix : frame.prefix;
        const Glyphs marker_glyphs = glyphs_of(marker, origin);
        inner.first_prefix.insert(inner.first_prefix.end(), marker_glyphs.begin(),
                                  marker_glyphs.end());
        inner.prefix = frame.prefix;
        inner.prefix.insert(inner.prefix.end(), marker.size(), {U' ', Emphasis::none, origin});
        inner.first_pending = true;
        inner.width = frame.width > marker.size() + 10
                          ? frame.width - static_cast<uint32_t>(marker.size())
                          : frame.width;
        inner.tight = tight;
        frame.first_pending = false;
        if (!tight) {
            put_blank(frame);
        }
        // A volume may begin at an item where the text has no better place for it (a long
        // list without blank lines between its items).
        pending_rank_ = std::max<uint8_t>(pending_rank_, 1);
        blocks(item, inner);
        if (inner.first_pending) {
            put_line(inner, {}, origin); // an empty item: its marker alone
        }
    }
    put_blank(frame);
}

void MarkdownImporter::table(cmark_node* node, Frame& frame) {
    TableText text;
    text.origin = place_of(node);
    const uint16_t columns = cmark_gfm_extensions_get_table_columns(node);
    // The parser counts columns in 16 bits: the header row's cells tell how many there are.
    size_t cells = 0;
    if (cmark_node* header = cmark_node_first_child(node)) {
        for (cmark_node* cell = cmark_node_first_child(header); cell && cells <= most_table_columns;
             cell = cmark_node_next(cell)) {
            ++cells;
        }
    }
    if (cells > most_table_columns || columns > most_table_columns) {
        diagnostics_.error(text.origin, "a table of more than " +
                                            with_thousands(most_table_columns) +
                                            " columns: its rule alone is longer than the " +
                                            with_thousands(most_document_characters) +
                                            " bytes that a volume holds");
        return;
    }
    const uint8_t* alignments = cmark_gfm_extensions_get_table_alignments(node);
    for (uint16_t i = 0; i < columns; ++i) {
        const uint8_t a = alignments ? alignments[i] : 0;
        text.alignments.push_back(a == 'r'   ? CellAlignment::right
                                  : a == 'c' ? CellAlignment::centre
                                             : CellAlignment::left);
    }
    for (cmark_node* row = cmark_node_first_child(node); row; row = cmark_node_next(row)) {
        std::vector<Glyphs> cells;
        for (cmark_node* cell = cmark_node_first_child(row); cell; cell = cmark_node_next(cell)) {
            Glyphs glyphs;
            block_inlines(cell, Emphasis::none, glyphs);
            cells.push_back(std::move(glyphs));
        }
        text.rows.push_back(std::move(cells));
    }
    put_blank(frame);
    for (const Glyphs& line : lay_out_table(text, frame.width)) {
        put_line(frame, line, text.origin);
    }
    put_blank(frame);
}

void MarkdownImporter::contents_page() {
    if (chapters_.empty()) {
        return;
    }
    if (chapters_.size() > 9) {
        diagnostics_.warning(chapters_[9].origin, "tenth-chapter",
                             "a tenth chapter: only the first nine are menu picks (Alt-1 .. "
                             "Alt-9); the contents page lists them all");
    }
    Frame frame;
    frame.width = options_.width;
    put_line(frame, glyphs_of(U"Contents", {1, 1}, Emphasis::bold), {1, 1}, "contents");
    put_blank(frame);
    for (const Chapter& chapter : chapters_) {
        Glyphs line = glyphs_of(U"  ", chapter.origin);
        links_.push_back({chapter.anchor, '1'});
        line.push_back({U'1', Emphasis::none, chapter.origin, static_cast<int>(links_.size() - 1)});
        line.push_back({U' ', Emphasis::none, chapter.origin, no_link});
        line.push_back({U' ', Emphasis::none, chapter.origin, no_link});
        Glyphs title = chapter.text;
        const size_t room = options_.width > 5 ? options_.width - 5 : 1;
        if (title.size() > room) {
            title.resize(room - 3);
            add_text(U"...", chapter.origin, Emphasis::none, title);
        }
        line.insert(line.end(), title.begin(), title.end());
        put_line(frame, line, chapter.origin);
    }
    put_blank(frame);
    put_line(frame, Glyphs(options_.width, {rule_glyph, Emphasis::none, {1, 1}, no_link}), {1, 1});
}

void MarkdownImporter::settings_lines(ImportedSource& result) {
    const auto put_setting = [&](const std::string& word, const std::string& given,
                                 const std::optional<FrontMatterValue>& written) {
        if (given.empty() && !written) {
            return;
        }
        SourceLineOut line;
        const Origin origin = given.empty() ? written->origin : Origin{1, 1};
        line.glyphs =
            glyphs_of(decoded(given.empty() ? written->text.c_str() : given.c_str()), origin);
        line.origin = origin;
        MappedLine mapped;
        const std::string text = "@" + word + " " + write_line(line, links_, mapped);
        for (SourceSpan& span : mapped.spans) {
            span.from_column += static_cast<uint32_t>(word.size()) + 2;
        }
        mapped.spans.insert(mapped.spans.begin(), {1, origin.line, origin.column});
        result.text += text + "\n";
        result.map.lines.push_back(std::move(mapped));
    };
    put_setting("print", options_.print, front_matter_.print);
    put_setting("colours", options_.colours, front_matter_.colours);
    put_setting("address", {}, front_matter_.address);
}

// Label digits for the links, so that links near each other (on one screen) differ: each
// link takes the digit that was used longest ago, or the digit of a link near it that leads
// to the same place.
void MarkdownImporter::give_out_digits() {
    struct Use {
        long line = -1000000;
        uint32_t anchor = UINT32_MAX;
    };
    Use last[10];
    long warned_at = -1000000;
    for (const LinkUse& link : link_uses_) {
        if (link.left_out) {
            continue;
        }
        const auto book_line = static_cast<long>(link.line);
        int chosen = 0;
        for (int digit = 1; digit <= 9 && chosen == 0; ++digit) {
            if (last[digit].line + static_cast<long>(screen_lines) > book_line &&
                last[digit].anchor == link.anchor) {
                chosen = digit;
            }
        }
        for (int digit = 1; digit <= 9 && chosen == 0; ++digit) {
            chosen = digit;
            for (int other = 1; other <= 9; ++other) {
                if (last[other].line < last[chosen].line) {
                    chosen = other;
                }
            }
        }
        const bool repeated = last[chosen].line + static_cast<long>(screen_lines) > book_line &&
                              last[chosen].anchor != link.anchor;
        if (repeated && warned_at + static_cast<long>(screen_lines) <= book_line) {
            // One warning for a crowded screen, not one for every link on it.
            diagnostics_.warning(link.origin, "shared-digit",
                                 "more than nine links to different places on one screen: "
                                 "their label digits repeat, and a digit key follows the "
                                 "upper link only");
            warned_at = book_line;
            digits_repeat_ = true;
        }
        written_[link.digit_at] = static_cast<char>('0' + chosen);
        last[chosen] = {book_line, link.anchor};
    }
}

// The lines that begin volumes 2..N of a text too large for one: each volume is filled as far
// as it holds and then ends before the last place where a chapter begins, else the next
// heading level, else a paragraph, else a list item; never inside one. The source's own bytes
// count for the document's: a line's markup is never shorter than what it makes.
std::set<size_t> MarkdownImporter::volume_starts_of(const std::vector<uint32_t>& sizes) const {
    constexpr size_t most_bytes = most_document_characters - 2 * screen_columns;
    constexpr size_t most_lines = most_document_lines - 2;
    std::set<size_t> starts;
    size_t start = 1;
    size_t bytes = sizes[0] + 1;
    size_t lines = 0;
    for (size_t i = 1; i < sizes.size(); ++i) {
        if (bytes + sizes[i] + 1 > most_bytes || lines + 1 > most_lines) {
            size_t best = 0;
            uint8_t best_rank = 0;
            for (size_t j = i; j > start; --j) {
                if (start_rank_[j] > best_rank) {
                    best_rank = start_rank_[j];
                    best = j;
                }
            }
            if (best != 0) {
                starts.insert(best);
                start = best;
                bytes = 0;
                lines = 0;
                for (size_t j = best; j < i; ++j) {
                    bytes += sizes[j] + 1;
                    ++lines;
                }
            }
        }
        bytes += sizes[i] + 1;
        ++lines;
    }
    return starts;
}

// The @volume line of a volume that starts with line `first`: titled with its chapter's
// heading (cut to fit beside "Vol nn/nn"), or bare where it starts inside a chapter.
std::string MarkdownImporter::volume_line_for(size_t first) {
    constexpr size_t most_title_glyphs = screen_columns - 12;
    const auto anchors = anchors_of_line_.find(first);
    if (anchors == anchors_of_line_.end()) {
        return "@volume";
    }
    for (const Chapter& chapter : chapters_) {
        if (std::find(anchors->second.begin(), anchors->second.end(), chapter.anchor) ==
            anchors->second.end()) {
            continue;
        }
        SourceLineOut title;
        title.glyphs = chapter.text;
        if (title.glyphs.size() > most_title_glyphs) {
            title.glyphs.resize(most_title_glyphs);
        }
        for (Glyph& glyph : title.glyphs) {
            glyph.emphasis = Emphasis::none;
            glyph.link = no_link;
        }
        MappedLine unused;
        const std::string text = write_line(title, links_, unused);
        return text.empty() ? "@volume" : "@volume " + text;
    }
    return "@volume";
}

ImportedSource MarkdownImporter::run(const ChunkedText& chunked) {
    // The first part's tree serves both readings when the text is parsed whole.
    ParseBudget first_budget;
    cmark_node* first_document = nullptr;
    const bool read =
        !chunked.chunks.empty() && read_headings(chunked, first_budget, first_document);
    SourceLineOut& title = title_line_;
    title.origin = title_is_heading_ ? title_origin_ : Origin{1, 1};
    if (!options_.given_title.empty()) {
        add_text(decoded(options_.given_title.c_str()), title.origin, Emphasis::none, title.glyphs);
    } else if (title_is_heading_) {
        title.glyphs = title_;
    } else if (front_matter_.title) {
        title.origin = front_matter_.title->origin;
        add_text(decoded(front_matter_.title->text.c_str()), title.origin, Emphasis::none,
                 title.glyphs);
    } else {
        add_text(decoded(options_.title.c_str()), title.origin, Emphasis::none, title.glyphs);
    }
    if (markdown_.size() > most_whole_text) {
        // Room for the most lines a book holds, taken at once: only what is written is in
        // memory, and the stores never move to grow (a copy beside the old one).
        written_.reserve(most_written_characters + 2 * most_written_lines);
        line_begins_.reserve(most_written_lines + 1);
        maps_.reserve(most_written_lines + most_volumes + 64); // and the directives' lines
        blank_.reserve(most_written_lines + 1);
        start_rank_.reserve(most_written_lines + 1);
    }
    // Line 0 is the title's, written last.
    line_begins_.push_back(0);
    maps_.emplace_back();
    blank_.push_back(false);
    start_rank_.push_back(0);
    if (read) {
        contents_page();
        links_.clear();
        Frame frame;
        frame.width = options_.width;
        size_t heading = 0;
        for (size_t k = 0; k < chunked.chunks.size() && !text_left_out_; ++k) {
            ParseBudget budget;
            cmark_node* document = nullptr;
            if (first_document) {
                document = first_document; // the text's one part, parsed already
                line_offset_ = 0;
            } else {
                document = parse_part(chunked, k, budget);
            }
            if (!document) {
                break;
            }
            heading_anchors_.clear();
            title_heading_ = nullptr;
            for (cmark_node* node : headings_of(document)) {
                if (heading == 0 && title_is_heading_) {
                    title_heading_ = node;
                }
                heading_anchors_[node] = anchor_of_heading_[heading++];
            }
            blocks(document, frame);
            links_.clear();
        }
    }
    first_budget.clear(); // the tree of a text parsed whole, written now
    if (refused_) {
        // A text the import cannot read to its end makes no book: the source keeps the title.
        leave_out_from(1);
    }
    while (blank_.back()) {
        drop_last_line();
    }
    if (line_count() == 1) {
        SourceLineOut empty; // a book holds at least one line
        store_line(empty, false, 0);
    }

    std::vector<uint32_t> sizes;
    MappedLine title_map;
    std::string title_text = write_line(title_line_, links_, title_map);
    const auto size_of = [&](size_t i) {
        const size_t end = i + 1 < line_count() ? line_begins_[i + 1] : written_.size();
        return i == 0 ? title_text.size() : end - line_begins_[i];
    };
    const auto volumes_of_lines = [&] {
        sizes.clear();
        sizes.reserve(line_count());
        for (size_t i = 0; i < line_count(); ++i) {
            sizes.push_back(static_cast<uint32_t>(size_of(i)));
        }
        // What a link left out saves: "{link 1 name}" stays as "1".
        for (const LinkUse& use : link_uses_) {
            if (use.left_out) {
                sizes[use.line] -= static_cast<uint32_t>(anchors_[use.anchor].size() + 8);
            }
        }
        return volume_starts_of(sizes);
    };
    if (text_left_out_) {
        leave_out_from(line_count());
    }
    std::set<size_t> volume_starts = volumes_of_lines();
    constexpr auto most_starts = static_cast<size_t>(most_volumes) - 1;
    if (volume_starts.size() > most_starts || text_left_out_) {
        // A text larger than the largest book: refused where its room ends.
        size_t cut = line_count();
        Origin at = left_out_at_;
        if (volume_starts.size() > most_starts) {
            cut = *std::next(volume_starts.begin(), static_cast<long>(most_starts));
            const SourceSpan& span = maps_[cut].spans.front();
            at = {span.line, span.column};
        }
        const size_t line = std::min<size_t>(std::max<uint32_t>(at.line, 1), line_starts_.size());
        diagnostics_.error(
            at, "the text needs more than the " + std::to_string(most_volumes) +
                    " volumes that a book holds: volume " + std::to_string(most_volumes + 1) +
                    " would begin here, at byte " + with_thousands(line_starts_[line - 1]) +
                    " of its " + with_thousands(markdown_.size()));
        // No book is made of it: the source keeps the title alone, which costs nothing to
        // read after it.
        text_left_out_ = true;
        leave_out_from(1);
        SourceLineOut empty;
        store_line(empty, false, 0);
        volume_starts.clear();
    }
    give_out_digits();

    // The map of the source is the lines' own, with the directives' lines put in among them
    // where they stand (each line's entry moved once, to its place, in the store it has).
    ImportedSource result;
    std::vector<std::pair<size_t, MappedLine>> directives; // by their place in the source
    std::vector<uint32_t> place_of_line(line_count());
    size_t source_lines = 0;
    const auto directive = [&](const std::string& line) {
        result.text += line + "\n";
        directives.push_back({source_lines++, MappedLine{0, {{1, 1, 1}}}});
    };
    if (page_.number != default_code_page_number) {
        // The page first: the source's characters are read in it.
        directive("@codepage " + std::to_string(page_.number));
    }
    result.text.reserve(result.text.size() + written_.size() + line_count() * 2);
    size_t next_use = 0;
    for (size_t i = 0; i < line_count(); ++i) {
        if (volume_starts.contains(i)) {
            directive(volume_line_for(i));
        }
        MappedLine& mapped = i == 0 ? title_map : maps_[i];
        std::string text =
            i == 0 ? std::move(title_text) : written_.substr(line_begins_[i], size_of(i));
        // Links left out on the line, from its last one back: each stays as its digit.
        const size_t first_use = next_use;
        while (next_use < link_uses_.size() && link_uses_[next_use].line == i) {
            ++next_use;
        }
        for (size_t u = next_use; u > first_use; --u) {
            const LinkUse& use = link_uses_[u - 1];
            if (!use.left_out) {
                continue;
            }
            const size_t digit = use.digit_at - line_begins_[i];
            const size_t from = digit - 6;
            const size_t length = anchors_[use.anchor].size() + 9;
            uint32_t column = 1;
            for (size_t b = 0; b < from; ++b) {
                column += (static_cast<uint8_t>(text[b]) & 0xC0) != 0x80 ? 1 : 0;
            }
            text.replace(from, length, "1");
            for (SourceSpan& span : mapped.spans) {
                if (span.from_column > column) {
                    span.from_column -= static_cast<uint32_t>(length - 1);
                }
            }
        }
        if (i == 0) {
            // The title line: "@title " in front of the text.
            text = "@title " + text;
            for (SourceSpan& span : mapped.spans) {
                span.from_column += 7;
            }
            mapped.spans.insert(mapped.spans.begin(), {1, title_line_.origin.line, 1});
        }
        result.text += text + "\n";
        place_of_line[i] = static_cast<uint32_t>(source_lines++);
        if (i == 0) {
            maps_[0] = std::move(title_map);
            // What the import has reported already, the source need not report again.
            std::vector<std::string> allowed;
            if (digits_repeat_) {
                allowed.emplace_back("shared-digit");
            }
            // The first nine links are the contents page's, the menu picks by design.
            allowed.emplace_back("tenth-link");
            // And what the author silenced, for the source's own warnings too.
            for (const std::string& kind : options_.allowed) {
                if (std::find(allowed.begin(), allowed.end(), kind) == allowed.end()) {
                    allowed.push_back(kind);
                }
            }
            for (const std::string& kind : allowed) {
                directive("@allow " + kind);
            }
            ImportedSource settings;
            settings_lines(settings);
            result.text += settings.text;
            for (MappedLine& line : settings.map.lines) {
                directives.push_back({source_lines++, std::move(line)});
            }
        }
    }
    // From the last line back, so that no entry is moved over one still to move.
    maps_.resize(source_lines);
    for (size_t i = line_count(); i-- > 0;) {
        if (place_of_line[i] != i) {
            maps_[place_of_line[i]] = std::move(maps_[i]);
        }
    }
    for (auto& [place, line] : directives) {
        maps_[place] = std::move(line);
    }
    result.map.lines = std::move(maps_);
    result.map.files.emplace_back();
    result.transliterated = std::move(transliterated_);
    return result;
}

// The text that the parser reads, so that its places are the places of the text: composed
// (NFC) before anything else, so that a letter written with a combining accent is the letter;
// the replacement character U+FFFD for each NUL and each byte that is not UTF-8 (which the
// parser would otherwise replace by itself, moving the columns after them), without a byte
// order mark. Each character keeps how many characters of the text it stands for, so that
// places stay the text's own.
ReadableText readable_text(const Bytes& markdown) {
    ReadableText readable;
    readable.text.reserve(markdown.size());
    readable.weight.reserve(markdown.size());
    size_t at = 0;
    if (markdown.size() >= 3 && markdown[0] == 0xEF && markdown[1] == 0xBB && markdown[2] == 0xBF) {
        at = 3;
    }
    const auto put = [&](char32_t c, uint8_t weight) {
        if (c < 0x80) {
            readable.text.push_back(static_cast<uint8_t>(c));
            readable.weight.push_back(weight);
            return;
        }
        std::string utf8;
        append_utf8(utf8, c);
        for (size_t k = 0; k < utf8.size(); ++k) {
            readable.text.push_back(static_cast<uint8_t>(utf8[k]));
            readable.weight.push_back(k == 0 ? weight : 0);
        }
    };
    std::u32string run; // characters since the last line end or fault, to be composed
    const auto put_run = [&] {
        for (size_t g = 0; g < run.size();) {
            // Below U+0300 (where the combining marks begin) nothing joins two characters.
            if (run[g] < 0x300 && (g + 1 == run.size() || run[g + 1] < 0x300)) {
                put(run[g], 1);
                ++g;
                continue;
            }
            const size_t length = grapheme_length_at(run, g);
            if (length == 1) {
                put(run[g], 1); // one character alone is composed already
                ++g;
                continue;
            }
            const std::u32string grapheme = run.substr(g, length);
            const std::u32string normal = composed(grapheme);
            for (size_t k = 0; k < normal.size(); ++k) {
                // The last character stands for what the composition took in.
                const bool last = k + 1 == normal.size();
                const size_t rest = grapheme.size() > k ? grapheme.size() - k : 0;
                put(normal[k], static_cast<uint8_t>(last ? std::min<size_t>(rest, 255) : 1));
            }
            g += length;
        }
        run.clear();
    };
    while (at < markdown.size()) {
        char32_t code_point = 0;
        const size_t length = decode_one(markdown, at, code_point);
        if (length == 0 || code_point == 0) {
            put_run();
            readable.faults.push_back({static_cast<uint32_t>(readable.text.size()), markdown[at]});
            if (readable.faults.size() > most_faults) {
                break; // no Markdown text: the rest is not read
            }
            put(U'\uFFFD', 1);
            ++at;
            continue;
        }
        if (code_point == U'\n' || code_point == U'\r') {
            put_run();
            put(code_point, 1);
        } else {
            run.push_back(code_point);
        }
        at += length;
    }
    put_run();
    return readable;
}

// The page asked for on the command line, else in the front matter: 437 when none is, auto's
// choice from the characters of the text.
const CodePage& page_of_text(const Bytes& markdown, const ImportOptions& options,
                             const FrontMatter& front_matter) {
    std::optional<CodePageRequest> request = options.code_page;
    if (!request && front_matter.codepage) {
        request = parse_code_page_request(front_matter.codepage->text);
    }
    if (!request) {
        return code_page_437();
    }
    if (!request->automatic) {
        return code_page_or_437(request->number);
    }
    CharacterCounts characters;
    for (size_t at = 0; at < markdown.size();) {
        char32_t c = 0;
        const size_t length = decode_one(markdown, at, c);
        at += length == 0 ? 1 : length;
        if (c >= 128) {
            ++characters[c];
        }
    }
    return *choose_code_page(characters, options.transliterate).page;
}

} // namespace

namespace {

ImportedSource import_readable(ReadableText readable, const ImportOptions& options,
                               Diagnostics& diagnostics) {
    for (const std::string& kind : options.allowed) {
        diagnostics.allow(kind);
    }
    const FrontMatter front_matter = read_front_matter(readable.text, diagnostics);
    if (front_matter.length > 0) {
        // The block is no text of the book: its lines stay, empty, so that places after it
        // are the text's own. A CR alone ends its line as an LF, so that it never meets the
        // next line's LF as one CR LF once the text between them is gone.
        ReadableText rest;
        for (size_t i = 0; i < readable.text.size(); ++i) {
            const uint8_t byte = readable.text[i];
            if (i >= front_matter.length) {
                rest.text.push_back(byte);
                rest.weight.push_back(readable.weight[i]);
            } else if (byte == '\n' || byte == '\r') {
                const bool alone =
                    byte == '\r' && (i + 1 == readable.text.size() || readable.text[i + 1] != '\n');
                rest.text.push_back(alone ? uint8_t{'\n'} : byte);
                rest.weight.push_back(readable.weight[i]);
            }
        }
        for (Fault fault : readable.faults) {
            if (fault.at >= front_matter.length) {
                fault.at -= front_matter.length -
                            (rest.text.size() - (readable.text.size() - front_matter.length));
                rest.faults.push_back(fault);
            }
        }
        readable = std::move(rest);
    }
    ImportOptions settings = options;
    for (const std::string& kind : front_matter.allowed) {
        settings.allowed.push_back(kind);
        diagnostics.allow(kind);
    }
    if (!options.width_given && front_matter.width) {
        settings.width = static_cast<uint32_t>(std::stoi(front_matter.width->text));
    }
    const Bytes& markdown = readable.text;
    ChunkedText chunked;
    if (readable.faults.size() > most_faults) {
        // Far more bytes that are no character than a text has: a file of another kind. Its
        // faults are not read one by one.
        readable.faults.clear();
        diagnostics.error({1, 1}, "more than " + with_thousands(most_faults) +
                                      " bytes that are not UTF-8 or are NUL: a Markdown text is "
                                      "written in UTF-8");
    } else {
        chunked = chunked_text(markdown, most_whole_text, part_bytes);
    }
    MarkdownImporter importer(readable, front_matter, settings,
                              page_of_text(markdown, options, front_matter), diagnostics);
    return importer.run(chunked);
}

} // namespace

ImportedSource import_markdown(const Bytes& markdown, const ImportOptions& options,
                               Diagnostics& diagnostics) {
    return import_readable(readable_text(markdown), options, diagnostics);
}

ImportedSource import_markdown(Bytes&& markdown, const ImportOptions& options,
                               Diagnostics& diagnostics) {
    ReadableText readable = readable_text(markdown);
    Bytes().swap(markdown); // the readable text is all the import reads
    return import_readable(std::move(readable), options, diagnostics);
}

} // namespace tessel
