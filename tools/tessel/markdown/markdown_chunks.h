#pragma once
// A large Markdown text read in parts: the parser's tree of a whole book's text would take
// many times the memory of the text (a node for every bracket, every empty heading), so a text
// larger than a few volumes is parsed a part at a time, each part beginning where a top-level
// block begins (at a heading, or after a blank line) and never inside fenced code or an HTML
// block. Link reference definitions hold across the whole text: each part is given the
// definitions of other parts that its brackets name. The parser's memory is held within a
// budget: a part that would take more is not parsed.

#include "support/file_access.h"

#include <cmark-gfm.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tessel {

struct MarkdownChunk {
    size_t begin = 0;        // the first byte of the text
    size_t end = 0;          // after the last
    uint32_t first_line = 1; // the text's line of the first byte
};

struct ChunkedText {
    std::vector<MarkdownChunk> chunks;
    // The first definition of each label in the text (the one that counts), with its part;
    // for a text read in parts only, and at most 16,384 of them.
    struct Definition {
        std::string line; // "[label]: destination 'title'"
        size_t chunk = 0;
    };
    std::map<std::string, Definition> definitions; // by normalised label
};

// A text of at most `most_whole` bytes is one part; a larger one is cut into parts of about
// `part_bytes` each (larger where no place to cut comes sooner).
ChunkedText chunked_text(const Bytes& text, size_t most_whole, size_t part_bytes);

// What the parser reads for part `k`: the definitions of earlier parts that it names, a blank
// line, the part, and the definitions of later parts that it names; `lines_before` is how many
// lines stand in front of the part's first.
std::string chunk_source(const Bytes& text, const ChunkedText& chunked, size_t k,
                         uint32_t& lines_before);

// The parser's memory, counted: a parse that would take more than its budget stops and frees
// what it took.
class ParseBudget {
  public:
    explicit ParseBudget(size_t most_bytes = 0) : most_bytes_(most_bytes) {}
    ParseBudget(const ParseBudget&) = delete;
    ParseBudget& operator=(const ParseBudget&) = delete;
    ~ParseBudget();

    // The document of `markdown` (with GitHub's tables, strikethrough, autolinks and task
    // lists), or nullptr when its parse would take more than the budget. Free it with
    // cmark_node_free while this budget lives.
    cmark_node* parse(const std::string& markdown);
    // Frees every tree of this budget.
    void clear();
    void set_most_bytes(size_t most_bytes) { most_bytes_ = most_bytes; }
    size_t most_bytes() const { return most_bytes_; }

    struct Block; // what is held, in a list, so that a parse cut short frees all it took

  private:
    friend struct BudgetAccess;
    size_t most_bytes_;
    size_t live_ = 0;
    Block* blocks_ = nullptr;
    bool parsing_ = false;
    void* jump_ = nullptr; // the jmp_buf of the parse under way
};

} // namespace tessel
