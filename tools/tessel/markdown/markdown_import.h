#pragma once
// A Markdown text (CommonMark with GitHub's tables) turned into a book source that reads like
// a book made by hand: paragraphs filled to the screen, headings that stand out, a contents
// page whose links are the menu picks, numbered links to headings, code kept line for line,
// tables in box-drawing rules.

#include "source/code_page_choice.h"
#include "source/diagnostics.h"
#include "source/source_map.h"
#include "source/transliteration.h"
#include "support/file_access.h"

#include <cstdint>
#include <string>

namespace tessel {

struct ImportOptions {
    uint32_t width = 78;        // the columns that text is filled to, at most 80
    bool width_given = false;   // the width above was asked for: the front matter's is not used
    bool transliterate = false; // stand-ins for characters that the code page lacks
    std::string title;          // the title when neither the front matter nor a heading gives one
    // Settings asked for on the command line, before the front matter's ("": not asked for).
    std::string given_title;
    std::string print;                // none, printer or file
    std::string colours;              // what "@colours" takes: a scheme number or "normal XX ..."
    std::vector<std::string> allowed; // warning kinds silenced (--allow), checked names
    std::optional<CodePageRequest> code_page; // 437 when not given; auto chooses from the text
};

struct ImportedSource {
    std::string text; // the book source
    SourceMap map;    // every source line's place in the Markdown text
    TransliterationSummary transliterated;
};

// Imports a Markdown text (its front matter setting the title and the book's settings), in the
// code page asked for (the source names it with @codepage), its added glyphs (bullets, rules,
// boxes, quote bars) ones the page has; what it drops or cannot follow is reported at its
// Markdown line and column to `diagnostics` as warnings, and what no book can show (lists and
// quotes nested too deep for the screen) as errors.
ImportedSource import_markdown(const Bytes& markdown, const ImportOptions& options,
                               Diagnostics& diagnostics);
// The same, freeing the text's bytes once they are read, so that they and the import's copy
// are not held at once.
ImportedSource import_markdown(Bytes&& markdown, const ImportOptions& options,
                               Diagnostics& diagnostics);

// The bullet of a list item in `page`.
char32_t bullet_glyph_of(const CodePage& page);

} // namespace tessel
