#include "markdown/markdown_chunks.h"

#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm-extension_api.h>

#include <malloc.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>

namespace tessel {

namespace {

// The most definitions kept for other parts: a text has a few hundred; these are a little
// memory each, for every part that names them.
constexpr size_t most_definitions = 16384;
constexpr size_t most_label_bytes = 999; // CommonMark's longest link label

struct LineAt {
    size_t begin = 0;
    size_t end = 0;  // before the line end
    size_t next = 0; // where the next line begins
};

// Lines end as CommonMark ends them: with LF, CR LF or a CR alone.
LineAt line_from(const Bytes& text, size_t begin) {
    LineAt line{begin, begin, begin};
    while (line.end < text.size() && text[line.end] != '\n' && text[line.end] != '\r') {
        ++line.end;
    }
    line.next = line.end;
    if (line.next < text.size()) {
        line.next +=
            text[line.next] == '\r' && line.next + 1 < text.size() && text[line.next + 1] == '\n'
                ? 2
                : 1;
    }
    return line;
}

bool is_space(uint8_t c) {
    return c == ' ' || c == '\t';
}

uint8_t lower(uint8_t c) {
    return c >= 'A' && c <= 'Z' ? static_cast<uint8_t>(c - 'A' + 'a') : c;
}

// True when the bytes at `at` begin with `word`, in any case.
bool starts_with(const Bytes& text, size_t at, size_t end, const char* word) {
    const size_t length = std::strlen(word);
    if (end - at < length) {
        return false;
    }
    for (size_t i = 0; i < length; ++i) {
        if (lower(text[at + i]) != static_cast<uint8_t>(word[i])) {
            return false;
        }
    }
    return true;
}

bool contains(const Bytes& text, size_t at, size_t end, const char* word) {
    for (size_t i = at; i < end; ++i) {
        if (starts_with(text, i, end, word)) {
            return true;
        }
    }
    return false;
}

// An ATX heading's line: one to six '#' from the line's start, then a blank or the line's end.
bool is_heading_line(const Bytes& text, const LineAt& line) {
    size_t at = line.begin;
    while (at < line.end && text[at] == '#' && at - line.begin < 7) {
        ++at;
    }
    const size_t marks = at - line.begin;
    return marks >= 1 && marks <= 6 && (at == line.end || is_space(text[at]));
}

// A list item's marker at `at`: "-", "+", "*" or a number with "." or ")", then a blank or the
// line's end.
bool is_list_marker(const Bytes& text, size_t at, size_t end) {
    size_t after = at;
    if (text[at] == '-' || text[at] == '+' || text[at] == '*') {
        after = at + 1;
    } else {
        while (after < end && after - at < 10 && text[after] >= '0' && text[after] <= '9') {
            ++after;
        }
        if (after == at || after - at > 9 || after == end ||
            (text[after] != '.' && text[after] != ')')) {
            return false;
        }
        ++after;
    }
    return after == end || is_space(text[after]);
}

std::string normalised_label(const Bytes& text, size_t begin, size_t end) {
    std::string label;
    bool blank = false;
    for (size_t i = begin; i < end; ++i) {
        const uint8_t c = text[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            blank = !label.empty();
            continue;
        }
        if (blank) {
            label += ' ';
            blank = false;
        }
        label += static_cast<char>(lower(c));
    }
    return label;
}

// True when the line alone is link reference definitions and nothing else.
bool is_definition(const std::string& line) {
    cmark_node* document = cmark_parse_document(line.data(), line.size(), CMARK_OPT_DEFAULT);
    const bool only = document && cmark_node_first_child(document) == nullptr;
    cmark_node_free(document);
    return only;
}

// What the line scan is inside of: fenced code (its fence), an HTML block (what ends it).
struct Inside {
    uint8_t fence = 0; // '`' or '~'
    size_t fence_length = 0;
    const char* html_end = nullptr; // the text that ends the block; "" for a blank line
};

// The state after `line` when nothing was open before it.
void open_block(const Bytes& text, const LineAt& line, size_t first, Inside& inside) {
    const uint8_t c = text[first];
    if (c == '`' || c == '~') {
        size_t run = first;
        while (run < line.end && text[run] == c) {
            ++run;
        }
        if (run - first >= 3 &&
            (c == '~' || std::find(text.begin() + static_cast<long>(run),
                                   text.begin() + static_cast<long>(line.end),
                                   '`') == text.begin() + static_cast<long>(line.end))) {
            inside.fence = c;
            inside.fence_length = run - first;
        }
        return;
    }
    if (c != '<') {
        return;
    }
    struct Kind {
        const char* start;
        const char* end;
    };
    static const Kind kinds[] = {{"<script", "</script>"}, {"<pre", "</pre>"},
                                 {"<style", "</style>"},   {"<textarea", "</textarea>"},
                                 {"<!--", "-->"},          {"<?", "?>"},
                                 {"<![cdata[", "]]>"}};
    for (const Kind& kind : kinds) {
        if (starts_with(text, first, line.end, kind.start)) {
            const size_t after = first + std::strlen(kind.start);
            if (!contains(text, after, line.end, kind.end)) {
                inside.html_end = kind.end;
            }
            return;
        }
    }
    if (first + 2 <= line.end && text[first + 1] == '!' &&
        ((text[first + 2] | 0x20) >= 'a' && (text[first + 2] | 0x20) <= 'z')) {
        if (!contains(text, first + 2, line.end, ">")) {
            inside.html_end = ">";
        }
        return;
    }
    inside.html_end = ""; // any other tag: up to a blank line
}

} // namespace

ChunkedText chunked_text(const Bytes& text, size_t most_whole, size_t part_bytes) {
    ChunkedText chunked;
    if (text.size() <= most_whole) {
        chunked.chunks.push_back({0, text.size(), 1});
        return chunked;
    }
    Inside inside;
    bool previous_blank = true;
    bool previous_starts_block = true; // a definition may stand after it
    uint32_t line_number = 1;
    MarkdownChunk current{0, 0, 1};
    for (size_t at = 0; at < text.size(); ++line_number) {
        const LineAt line = line_from(text, at);
        at = line.next;
        size_t first = line.begin;
        size_t indent = 0;
        while (first < line.end && is_space(text[first])) {
            indent += text[first] == '\t' ? 4 - indent % 4 : 1;
            ++first;
        }
        const bool blank = first == line.end;
        if (inside.fence != 0) {
            size_t run = first;
            while (run < line.end && text[run] == inside.fence) {
                ++run;
            }
            size_t rest = run;
            while (rest < line.end && is_space(text[rest])) {
                ++rest;
            }
            if (indent <= 3 && run - first >= inside.fence_length && rest == line.end) {
                inside.fence = 0;
            }
            previous_blank = false;
            previous_starts_block = inside.fence == 0;
            continue;
        }
        if (inside.html_end) {
            if (*inside.html_end == '\0' ? blank
                                         : contains(text, line.begin, line.end, inside.html_end)) {
                inside.html_end = nullptr;
                previous_starts_block = true; // the block has ended
            } else {
                previous_starts_block = false;
            }
            previous_blank = blank;
            continue;
        }
        if (!blank && indent == 0 &&
            (is_heading_line(text, line) ||
             (previous_blank && !is_list_marker(text, first, line.end)))) {
            if (line.begin - current.begin >= part_bytes) {
                current.end = line.begin;
                chunked.chunks.push_back(current);
                current = {line.begin, 0, line_number};
            }
        }
        // A link reference definition where a block may begin: "[label]: destination".
        if (!blank && indent <= 3 && previous_starts_block && text[first] == '[' &&
            chunked.definitions.size() < most_definitions) {
            size_t close = first + 1;
            while (close < line.end && text[close] != ']' && close - first <= most_label_bytes) {
                close += text[close] == '\\' && close + 1 < line.end ? 2 : 1;
            }
            if (close + 1 < line.end && text[close] == ']' && text[close + 1] == ':') {
                std::string label = normalised_label(text, first + 1, close);
                if (!label.empty() && !chunked.definitions.contains(label)) {
                    // The definition on its line, or with its destination or title on the next
                    // lines.
                    std::string written(text.begin() + static_cast<long>(first),
                                        text.begin() + static_cast<long>(line.end));
                    LineAt more = line;
                    bool found = is_definition(written);
                    for (int extra = 0; extra < 2 && !found && more.next < text.size(); ++extra) {
                        more = line_from(text, more.next);
                        if (more.begin == more.end) {
                            break;
                        }
                        written += '\n';
                        written.append(text.begin() + static_cast<long>(more.begin),
                                       text.begin() + static_cast<long>(more.end));
                        found = is_definition(written);
                    }
                    if (found) {
                        chunked.definitions.emplace(
                            std::move(label),
                            ChunkedText::Definition{std::move(written), chunked.chunks.size()});
                    }
                }
                previous_blank = false;
                previous_starts_block = true; // definitions may follow each other
                continue;
            }
        }
        const bool heading = indent == 0 && is_heading_line(text, line);
        bool ended_block = false; // an HTML block that ends on its first line
        if (!blank && indent <= 3) {
            open_block(text, line, first, inside);
            ended_block = inside.fence == 0 && !inside.html_end && text[first] == '<' &&
                          (starts_with(text, first, line.end, "<!--") ||
                           starts_with(text, first, line.end, "<?"));
        }
        previous_blank = blank;
        previous_starts_block = blank || heading || ended_block;
    }
    current.end = text.size();
    chunked.chunks.push_back(current);
    return chunked;
}

std::string chunk_source(const Bytes& text, const ChunkedText& chunked, size_t k,
                         uint32_t& lines_before) {
    const MarkdownChunk& chunk = chunked.chunks[k];
    std::string source;
    lines_before = 0;
    std::string after;
    if (!chunked.definitions.empty()) {
        // The labels that the part's brackets hold, each looked up once.
        std::set<std::string> named;
        for (size_t i = chunk.begin; i < chunk.end; ++i) {
            if (text[i] != '[') {
                continue;
            }
            size_t close = i + 1;
            while (close < chunk.end && text[close] != ']' && text[close] != '[' &&
                   close - i <= most_label_bytes) {
                close += text[close] == '\\' && close + 1 < chunk.end ? 2 : 1;
            }
            if (close < chunk.end && text[close] == ']') {
                named.insert(normalised_label(text, i + 1, close));
            }
        }
        for (const std::string& label : named) {
            const auto found = chunked.definitions.find(label);
            if (found == chunked.definitions.end() || found->second.chunk == k) {
                continue;
            }
            if (found->second.chunk < k) {
                source += found->second.line + "\n";
                lines_before +=
                    1 + static_cast<uint32_t>(
                            std::count(found->second.line.begin(), found->second.line.end(), '\n'));
            } else {
                after += found->second.line + "\n";
            }
        }
    }
    if (lines_before > 0) {
        source += "\n";
        ++lines_before;
    }
    source.append(text.begin() + static_cast<long>(chunk.begin),
                  text.begin() + static_cast<long>(chunk.end));
    if (!after.empty()) {
        // A part other than the last ends where a block may begin.
        source += "\n\n" + after;
    }
    return source;
}

// --- The parser's memory -------------------------------------------------------------------

struct ParseBudget::Block {
    Block* previous;
    Block* next;
    ParseBudget* owner;
    size_t size;
};

namespace {
thread_local ParseBudget* parsing_budget = nullptr;
} // namespace

// What the C library keeps beside each block it gives.
constexpr size_t block_overhead = sizeof(ParseBudget::Block) + 16;

struct BudgetAccess {
    static void* take(ParseBudget& budget, size_t bytes) {
        if (budget.parsing_ && (bytes + block_overhead > budget.most_bytes_ ||
                                budget.live_ > budget.most_bytes_ - bytes - block_overhead)) {
            std::longjmp(*static_cast<std::jmp_buf*>(budget.jump_), 1);
        }
        auto* block =
            static_cast<ParseBudget::Block*>(std::calloc(1, sizeof(ParseBudget::Block) + bytes));
        if (!block) {
            if (budget.parsing_) {
                std::longjmp(*static_cast<std::jmp_buf*>(budget.jump_), 1);
            }
            std::abort();
        }
        link(budget, block, bytes);
        return block + 1;
    }
    static void link(ParseBudget& budget, ParseBudget::Block* block, size_t bytes) {
        block->owner = &budget;
        block->size = bytes + block_overhead;
        block->previous = nullptr;
        block->next = budget.blocks_;
        if (budget.blocks_) {
            budget.blocks_->previous = block;
        }
        budget.blocks_ = block;
        budget.live_ += block->size;
    }
    static void unlink(ParseBudget::Block* block) {
        ParseBudget& budget = *block->owner;
        (block->previous ? block->previous->next : budget.blocks_) = block->next;
        if (block->next) {
            block->next->previous = block->previous;
        }
        budget.live_ -= block->size;
    }
    static void* grow(void* pointer, size_t bytes) {
        if (!pointer) {
            return take(*parsing_budget, bytes);
        }
        auto* block = static_cast<ParseBudget::Block*>(pointer) - 1;
        ParseBudget& budget = *block->owner;
        if (budget.parsing_ && bytes + block_overhead > block->size &&
            (bytes + block_overhead - block->size > budget.most_bytes_ ||
             budget.live_ > budget.most_bytes_ - (bytes + block_overhead - block->size))) {
            std::longjmp(*static_cast<std::jmp_buf*>(budget.jump_), 1);
        }
        unlink(block);
        auto* moved = static_cast<ParseBudget::Block*>(
            std::realloc(block, sizeof(ParseBudget::Block) + bytes));
        if (!moved) {
            link(budget, block, block->size - block_overhead);
            if (budget.parsing_) {
                std::longjmp(*static_cast<std::jmp_buf*>(budget.jump_), 1);
            }
            std::abort();
        }
        link(budget, moved, bytes);
        return moved + 1;
    }
    static void release(void* pointer) {
        if (!pointer) {
            return;
        }
        auto* block = static_cast<ParseBudget::Block*>(pointer) - 1;
        unlink(block);
        std::free(block);
    }
    static void release_all(ParseBudget& budget) {
        constexpr size_t many_bytes = 1024 * 1024;
        const bool many = budget.live_ > many_bytes;
        while (budget.blocks_) {
            ParseBudget::Block* block = budget.blocks_;
            budget.blocks_ = block->next;
            std::free(block);
        }
        budget.live_ = 0;
        if (many) {
            // The tree's many small blocks, freed among the import's own, are given back to
            // the system, so that what the next part takes is not added to them.
            malloc_trim(0);
        }
    }
};

namespace {

void* budget_calloc(size_t count, size_t size) {
    if (size != 0 && count > SIZE_MAX / size) {
        std::abort();
    }
    return BudgetAccess::take(*parsing_budget, count * size);
}
void* budget_realloc(void* pointer, size_t bytes) {
    return BudgetAccess::grow(pointer, bytes);
}
void budget_free(void* pointer) {
    BudgetAccess::release(pointer);
}

cmark_mem budget_memory{budget_calloc, budget_realloc, budget_free};

} // namespace

ParseBudget::~ParseBudget() {
    BudgetAccess::release_all(*this);
    if (parsing_budget == this) {
        parsing_budget = nullptr;
    }
}

void ParseBudget::clear() {
    BudgetAccess::release_all(*this);
}

cmark_node* ParseBudget::parse(const std::string& markdown) {
    cmark_gfm_core_extensions_ensure_registered();
    BudgetAccess::release_all(*this);
    parsing_budget = this;
    std::jmp_buf jump;
    jump_ = &jump;
    cmark_node* volatile document = nullptr;
    if (setjmp(jump) == 0) {
        parsing_ = true;
        cmark_parser* parser = cmark_parser_new_with_mem(CMARK_OPT_VALIDATE_UTF8, &budget_memory);
        for (const char* name : {"table", "strikethrough", "autolink", "tasklist"}) {
            if (cmark_syntax_extension* extension = cmark_find_syntax_extension(name)) {
                cmark_parser_attach_syntax_extension(parser, extension);
            }
        }
        cmark_parser_feed(parser, markdown.data(), markdown.size());
        document = cmark_parser_finish(parser);
        parsing_ = false;
        cmark_parser_free(parser);
    } else {
        parsing_ = false;
        BudgetAccess::release_all(*this);
        document = nullptr;
    }
    jump_ = nullptr;
    return document;
}

} // namespace tessel
