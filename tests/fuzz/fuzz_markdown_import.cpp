// Fuzz target: the Markdown import of `tessel import`, `tessel bind FILE.md` and
// `tessel preview FILE.md`, and the compiling of the source it writes.
//
// Input: byte 0 gives the options: bit 0 --transliterate, bits 1..6 the width (20 + the
// number % 61 columns); with bit 7 set, byte 1 gives a length and the Markdown text after it is
// repeated up to that length: 256 * (byte % 32 + 1) bytes, at most 8 KB, or, more rarely since
// such texts are slow to import, 52,000 bytes (for a byte of 255), past the limits of a
// volume, or 160,000 bytes (for a byte of 254), which the import reads a part at a time. The
// rest is the Markdown text.
//
// Whatever the text, the import reports no errors but the ones the text itself causes (a byte
// that is not UTF-8, an entity for a character the page lacks, front matter that is not a
// book's), and the source it writes:
//   - holds directives only where the import puts them (the title line, @allow lines and the
//     settings of the front matter): no Markdown text becomes a directive such as @include;
//   - has a place in the Markdown text for every line, and every place the import reports or
//     maps is a place of the text;
//   - compiles to the same document whether or not its lines are mapped to the Markdown text
//     (what `tessel bind FILE.md` makes and what `tessel bind` makes of the imported source),
//     with errors in both or in neither (mapped, a fault the contents page repeats is one);
//   - has no errors but the ones that the Markdown text itself causes: a character without a
//     code page 437 form or a control character, or a document past the limits of a book;
//   - without errors, compiles to a document within every limit of a book that the reader's
//     block check accepts.

#include "book/document_limits.h"
#include "document/document_block.h"
#include "document/document_index.h"
#include "harness.h"
#include "markdown/markdown_import.h"
#include "source/book_compiler.h"
#include "source/source_text.h"
#include "tool_fuzzing.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace tessel::fuzz {

namespace {

// Lines and characters of each line of the Markdown text, as an editor shows them: lines end
// with LF, CR LF or a CR alone (as in CommonMark); a byte that is not UTF-8 is a character of
// its own; a byte order mark at the start is none.
struct TextPlaces {
    std::vector<uint32_t> line_characters;

    explicit TextPlaces(const Bytes& text) {
        line_characters.push_back(0);
        size_t at =
            text.size() >= 3 && text[0] == 0xEF && text[1] == 0xBB && text[2] == 0xBF ? 3 : 0;
        while (at < text.size()) {
            if (text[at] == '\n' || text[at] == '\r') {
                at += text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
                line_characters.push_back(0);
                continue;
            }
            char32_t code_point = 0;
            const size_t length = decode_one(text, at, code_point);
            at += length == 0 ? 1 : length;
            ++line_characters.back();
        }
    }

    bool holds(uint32_t line, uint32_t column) const {
        // A place may stand just after a line's last character (where a line end is missing).
        return line >= 1 && line <= line_characters.size() && column >= 1 &&
               column <= line_characters[line - 1] + 1;
    }
};

HARNESS_ONLY bool starts_with(const std::string& text, size_t at, const char* start) {
    return text.compare(at, std::strlen(start), start) == 0;
}

// The directives of the source are the title line, @allow lines, the front matter's settings
// and the @volume lines of a text too large for one volume.
HARNESS_ONLY void check_directives(const std::string& source) {
    check(starts_with(source, 0, "@title "), "the source does not begin with its title line");
    size_t line_number = 1;
    for (size_t at = source.find('\n'); at != std::string::npos && at + 1 < source.size();
         at = source.find('\n', at + 1)) {
        ++line_number;
        if (source[at + 1] == '@' && !starts_with(source, at + 1, "@allow ") &&
            !starts_with(source, at + 1, "@print ") && !starts_with(source, at + 1, "@colours ") &&
            !starts_with(source, at + 1, "@address ") &&
            !starts_with(source, at + 1, "@volume\n") && !starts_with(source, at + 1, "@volume ")) {
            std::cerr << "source line " << line_number << " is a directive\n";
            fail("a line of Markdown text became a directive of the source");
        }
    }
}

HARNESS_ONLY void check_map(const ImportedSource& imported, const TextPlaces& places) {
    const auto lines =
        static_cast<size_t>(std::count(imported.text.begin(), imported.text.end(), '\n'));
    check(!imported.text.empty() && imported.text.back() == '\n',
          "the source's last line has no line end");
    check(imported.map.lines.size() == lines, "not one mapped place for every source line");
    check(imported.map.files.size() == 1, "the source is mapped to files other than its own");
    for (size_t k = 0; k < imported.map.lines.size(); ++k) {
        const MappedLine& line = imported.map.lines[k];
        check(line.file == 0, "a source line is mapped to another file");
        check(!line.spans.empty() && line.spans[0].from_column == 1,
              "a source line's map does not start at its first column");
        for (size_t i = 0; i < line.spans.size(); ++i) {
            const SourceSpan& span = line.spans[i];
            check(i == 0 || span.from_column >= line.spans[i - 1].from_column,
                  "a source line's map is out of column order");
            if (!places.holds(span.line, span.column)) {
                std::cerr << "--- imported source ---\n"
                          << imported.text << "--- end ---\nsource line " << k + 1 << ", column "
                          << span.from_column << " is mapped to line " << span.line << ", column "
                          << span.column << "; the text has " << places.line_characters.size()
                          << " lines\n";
                fail("a source line is mapped to no place of the Markdown text");
            }
        }
    }
}

HARNESS_ONLY void check_places(const Diagnostics& diagnostics, const TextPlaces& places) {
    for (const Diagnostic& item : diagnostics.in_source_order()) {
        if (!places.holds(item.origin.line, item.origin.column)) {
            std::cerr << item.origin.line << ":" << item.origin.column << ": " << item.message
                      << "\n";
            fail("the import reports a place that is not in the Markdown text");
        }
    }
}

// An error that the Markdown text itself causes, which the import leaves to the compiler to
// report at its place.
HARNESS_ONLY bool caused_by_text(const std::string& message) {
    return message.find(" has no code page 437 form") != std::string::npos ||
           message.rfind("control character ", 0) == 0 ||
           message.rfind("the document passes 49,999 bytes", 0) == 0 ||
           message.rfind("document line 6,999 starts here", 0) == 0 ||
           message.find("are the block marker") != std::string::npos ||
           message.find("' is byte ") != std::string::npos ||
           message.find("is not UTF-8") != std::string::npos ||
           message.rfind("lists and block quotes nested more than", 0) == 0 ||
           message.find("front matter") != std::string::npos ||
           message.rfind("@colours ", 0) == 0 || message.find("address") != std::string::npos ||
           // What no book can hold, or the import cannot read within the tool's memory.
           message.rfind("the Markdown parser would take more than", 0) == 0 ||
           message.find("headings, the most that the import keeps track of") != std::string::npos ||
           message.rfind("this block makes more than", 0) == 0 ||
           message.rfind("this line of code has more than", 0) == 0 ||
           message.rfind("a table of more than", 0) == 0 ||
           message.rfind("the text needs more than the 64 volumes", 0) == 0 ||
           message.find("bytes that are not UTF-8 or are NUL") != std::string::npos;
}

void fuzz_import(uint8_t choice, const uint8_t* data, size_t size) {
    ImportOptions options;
    options.transliterate = (choice & 1) != 0;
    options.width = 20 + ((choice >> 1) & 0x3F) % 61;
    options.title = "Fuzzed";
    Bytes markdown(data, data + size);
    if ((choice & 0x80) != 0 && size > 0) {
        const size_t length = data[0] == 255   ? 52000
                              : data[0] == 254 ? 160000
                                               : 256 * (data[0] % 32 + 1u);
        markdown = repeated(data + 1, size - 1, length);
    }
    const TextPlaces places(markdown);

    Diagnostics import_diagnostics;
    const ImportedSource imported = import_markdown(markdown, options, import_diagnostics);
    for (const Diagnostic& item : import_diagnostics.in_source_order()) {
        if (!item.is_warning && !caused_by_text(item.message)) {
            std::cerr << item.origin.line << ":" << item.origin.column << ": " << item.message
                      << "\n";
            fail("the import reported an error the Markdown text does not cause");
        }
    }
    check_places(import_diagnostics, places);
    check_directives(imported.text);
    check_map(imported, places);

    // `tessel bind FILE.md`: the source compiled with its lines at their Markdown places.
    const Bytes source(imported.text.begin(), imported.text.end());
    Diagnostics bound_diagnostics;
    bound_diagnostics.set_source_map(imported.map);
    const CompiledBook bound = compile_source(source, bound_diagnostics);
    // `tessel import` and then `tessel bind` of the source it wrote.
    Diagnostics diagnostics;
    const CompiledBook book = compile_source(source, diagnostics);
    check(bound.document == book.document, "the bound Markdown and its source make two documents");
    check(bound_diagnostics.has_errors() == diagnostics.has_errors() &&
              bound_diagnostics.error_count() <= diagnostics.error_count(),
          "the bound Markdown and its source have different errors");
    for (const Diagnostic& item : diagnostics.in_source_order()) {
        if (!item.is_warning && !caused_by_text(item.message)) {
            std::cerr << "--- imported source ---\n"
                      << imported.text << "--- end ---\n"
                      << item.origin.line << ":" << item.origin.column << ": " << item.message
                      << "\n";
            fail("the imported source has an error the Markdown text does not cause");
        }
    }
    if (diagnostics.has_errors()) {
        return;
    }
    const Bytes& document = book.document;
    check(!document.empty(), "an empty document compiled without error");
    check(!document_limit_fault(document).has_value(),
          "a document outside the limits compiled without error");
    check(book.origins.size() == document.size(), "not one origin for every document byte");
    check_reader_accepts(document, "the reader refuses the block of an imported document");
}

} // namespace

} // namespace tessel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    tessel::fuzz::fuzz_import(data[0], data + 1, size - 1);
    return 0;
}
