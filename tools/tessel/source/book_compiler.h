#pragma once
// From a source text to the document and settings of a book: the markup read, anchors
// resolved to line numbers, the limits checked, and the warnings given.

#include "book/book_settings.h"
#include "source/code_page_choice.h"
#include "source/diagnostics.h"
#include "source/origin_trail.h"
#include "source/transliteration.h"
#include "support/file_access.h"

#include <string>

#include <vector>

namespace tessel {

// One volume after the first: its document (header line, when it has a title, included) and
// where each of its bytes comes from.
struct CompiledVolume {
    Bytes document;
    OriginTrail origins;
};

struct CompiledBook {
    Bytes document;                           // the text area's bytes, header line included
    OriginTrail origins;                      // where each document byte comes from in the source
    std::vector<CompiledVolume> more_volumes; // volumes 2..N
    BookSettings settings;
    TransliterationSummary transliterated;
};

struct CompileOptions {
    std::string path;           // the source's file, beside which @include finds its files
    bool transliterate = false; // stand-ins for characters the book's code page lacks
    std::optional<CodePageRequest> code_page; // --codepage: before any @codepage of the source
};

// Compiles a source. The result holds a usable book only when `diagnostics` has no errors.
CompiledBook compile_source(const Bytes& source, Diagnostics& diagnostics,
                            const CompileOptions& options = {});

// The warnings about a finished document: links without a label, more than nine links in
// lines 1..99, emphasis left on at the end, lines wider than the screen.
void warn_about_document(const Bytes& document, const OriginTrail& origins,
                         Diagnostics& diagnostics);

} // namespace tessel
