// The work of a whole-document Find without a match, and of the index build, on a document of
// 49,999 characters: run under callgrind by bench_find.sh, which collects each of the two
// calls alone.

#include "document/document_block.h"
#include "document/document_index.h"
#include "platform/fake/fake_platform.h"
#include "search/find.h"
#include "viewer/viewer_state.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Prose-like lines of about 60 characters with emphasis and links, the whole text exactly
// `size` characters and ending with a CR. "the " is common, so partial matches of the pattern
// "the zebra" start often and break.
std::string make_document(size_t size) {
    const char* words[] = {"the",  "reader", "shows", "a",   "line", "of",   "text", "and",
                           "then", "the",    "next",  "one", "with", "care", "here"};
    std::string text;
    size_t word = 0;
    int line = 0;
    while (text.size() < size) {
        std::string row;
        while (row.size() < 56) {
            row += words[word++ % (sizeof words / sizeof *words)];
            row += ' ';
        }
        if (++line % 7 == 0) {
            row += "\x03see\x04 1\x0f"
                   "12";
        }
        text += row + '\r';
    }
    text.resize(size);
    text.back() = '\r';
    return text;
}

// Exactly `size` characters in exactly `lines` lines (each ended by a CR), cut from the same
// prose: the densest document the reader takes.
std::string make_document_of_lines(size_t size, size_t lines) {
    const std::string prose = make_document(size);
    std::string text;
    size_t from = 0;
    for (size_t line = 0; line < lines; ++line) {
        // Spread the characters that are not CRs as evenly as the sizes allow.
        const size_t length = (size - lines) * (line + 1) / lines - (size - lines) * line / lines;
        for (size_t i = 0; i < length; ++i) {
            char c = prose[from++ % prose.size()];
            text += c == '\r' ? ' ' : c;
        }
        text += '\r';
    }
    return text;
}

} // namespace

// Called alone under callgrind's --toggle-collect.
[[gnu::noinline]] void bench_build_index(const tessel::DocumentBlock& block,
                                         tessel::DocumentIndex& index) {
    tessel::build_index(block, index);
}
[[gnu::noinline]] void bench_find(tessel::ViewerState& v) {
    tessel::find(v);
}

// With a number of lines as its argument the document has exactly that many lines.
int main(int argc, char** argv) {
    using namespace tessel;
    const std::string text =
        argc > 1 ? make_document_of_lines(most_document_characters, std::stoul(argv[1]))
                 : make_document(most_document_characters);
    auto block = std::make_unique<DocumentBlock>();
    const uint16_t length = static_cast<uint16_t>(text.size() + 1);
    block->stored_length[0] = static_cast<uint8_t>(length & 0xFF);
    block->stored_length[1] = static_cast<uint8_t>(length >> 8);
    std::memset(block->text_area, ' ', sizeof block->text_area);
    std::memcpy(block->text_area, text.data(), text.size());
    block->bar_default = 0x70;
    block->normal_default = 0x9F;
    block->highlight_default = 0x9E;

    FakePlatform fake;
    auto v = std::make_unique<ViewerState>(fake.platform());
    v->block = block.get();
    v->screen_rows = 25;
    v->colours = ColourTriple{0x9F, 0x9E, 0x70};
    bench_build_index(*block, *v);
    v->text_position = v->text_start;

    fake.type("fthe zebra\r");
    bench_find(*v);
    std::printf("document %d characters, %d lines; find %s, scan ended at %d\n",
                static_cast<int>(text.size()), v->line_count,
                v->searching ? "found nothing" : "FOUND A MATCH", v->scan_position);
    return v->searching ? 0 : 1;
}
