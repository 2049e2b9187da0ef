#include "source/book_compiler.h"

#include "book/document_limits.h"
#include "book/document_shape.h"
#include "book/reader_image.h"
#include "document/block_markers.h"
#include "document/document_block.h"
#include "source/include_files.h"
#include "source/markup.h"
#include "source/source_parser.h"
#include "source/source_text.h"
#include "source/suggestions.h"
#include "support/number_text.h"

namespace tessel {

namespace {

uint8_t header_character(PrintPermission permission) {
    switch (permission) {
    case PrintPermission::printer:
        return 'p';
    case PrintPermission::file:
        return 'f';
    case PrintPermission::none:
        break;
    }
    return '#';
}

// The document with the link markers in place but their line numbers not yet written.
void lay_out(const ParsedSource& parsed, Bytes& document, std::vector<Origin>& origins) {
    if (parsed.has_title) {
        document.push_back(header_character(parsed.print.value_or(PrintPermission::none)));
        origins.push_back(parsed.title_origin);
        document.insert(document.end(), parsed.title.begin(), parsed.title.end());
        origins.insert(origins.end(), parsed.title_origins.begin(), parsed.title_origins.end());
        document.push_back(carriage_return);
        origins.push_back(parsed.title_origin);
    }
    document.insert(document.end(), parsed.body.begin(), parsed.body.end());
    origins.insert(origins.end(), parsed.body_origins.begin(), parsed.body_origins.end());
}

// The line number of every link, or 0 where it cannot be had (reported).
std::vector<uint32_t> resolve_links(const ParsedSource& parsed, const Bytes& skeleton,
                                    size_t body_start, Diagnostics& diagnostics) {
    const DocumentShape shape = shape_of_document(skeleton);
    std::map<std::string, size_t> anchor_lines;
    for (const auto& [name, place] : parsed.anchors) {
        const size_t offset = body_start + place.offset;
        if (offset < shape.text_start) {
            diagnostics.error(place.origin, "anchor '" + name +
                                                "' stands in the header line, "
                                                "which is no document line");
            continue;
        }
        anchor_lines[name] = shape.line_of(offset);
    }
    const size_t line_count = shape.line_count();
    std::vector<uint32_t> numbers;
    for (const PendingLink& link : parsed.links) {
        uint32_t number = link.line;
        if (!link.anchor.empty()) {
            const auto found = anchor_lines.find(link.anchor);
            if (found == anchor_lines.end()) {
                if (!parsed.anchors.contains(link.anchor)) {
                    std::vector<std::string> names;
                    for (const auto& [name, place] : parsed.anchors) {
                        names.push_back(name);
                    }
                    diagnostics.error(link.target, "unknown anchor '" + link.anchor + "'" +
                                                       did_you_mean(link.anchor, names));
                }
                numbers.push_back(0);
                continue;
            }
            number = static_cast<uint32_t>(found->second);
        }
        if (number == 0) {
            diagnostics.error(link.target,
                              link.anchor.empty()
                                  ? "a link to line 0: lines count from 1"
                                  : "anchor '" + link.anchor + "' stands on no document line");
        } else if (number > line_count) {
            diagnostics.error(link.target, "a link to line " + with_thousands(number) +
                                               ", but the book has " + with_thousands(line_count) +
                                               " lines");
            number = 0;
        }
        numbers.push_back(number);
    }
    return numbers;
}

void check_limits(const Bytes& document, const std::vector<Origin>& origins,
                  Diagnostics& diagnostics) {
    if (document.empty()) {
        if (diagnostics.has_errors()) {
            return; // the faults already reported explain it
        }
        diagnostics.error({1, 1}, "the source makes an empty document; a book needs at least one "
                                  "character (an empty line will do)");
        return;
    }
    if (document.size() > most_document_characters) {
        diagnostics.error(origins[most_document_characters],
                          "the document passes " + with_thousands(most_document_characters) +
                              " bytes here (it has " + with_thousands(document.size()) +
                              "); a book holds at most " +
                              with_thousands(most_document_characters));
    }
    const DocumentShape shape = shape_of_document(document);
    if (shape.line_count() > most_document_lines) {
        diagnostics.error(
            origins[shape.line_starts[most_document_lines]],
            "document line " + with_thousands(most_document_lines + 1) +
                " starts here (the document has " + with_thousands(shape.line_count()) +
                " lines); a book holds at most " + with_thousands(most_document_lines));
    }
    const auto markers = find_all(document, image_marker_bytes, sizeof image_marker_bytes);
    for (const size_t at : markers) {
        diagnostics.error(origins[at], "these bytes (05h and \"ZZZZZ\") are the block marker by "
                                       "which a book is found in its file; a book cannot hold "
                                       "them: put something between");
    }
}

// True when a line "@transliterate on" stands anywhere in the source: it holds for every line.
bool asks_for_transliteration(const std::vector<SourceLine>& lines) {
    static const std::u32string word = U"@transliterate";
    for (const SourceLine& line : lines) {
        if (line.text.compare(0, word.size(), word) != 0) {
            continue;
        }
        size_t at = word.size();
        while (at < line.text.size() && is_blank(line.text[at])) {
            ++at;
        }
        size_t end = line.text.size();
        while (end > at && is_blank(line.text[end - 1])) {
            --end;
        }
        if (at > word.size() && line.text.substr(at, end - at) == U"on") {
            return true;
        }
    }
    return false;
}

// The value of the first "@codepage" line, with where it stands; it holds for every line.
std::optional<std::pair<std::u32string, Origin>>
code_page_directive(const std::vector<SourceLine>& lines) {
    static const std::u32string word = U"@codepage";
    for (const SourceLine& line : lines) {
        if (line.text.compare(0, word.size(), word) != 0 ||
            (line.text.size() > word.size() && !is_blank(line.text[word.size()]))) {
            continue;
        }
        size_t at = word.size();
        while (at < line.text.size() && is_blank(line.text[at])) {
            ++at;
        }
        size_t end = line.text.size();
        while (end > at && is_blank(line.text[end - 1])) {
            --end;
        }
        return std::pair{line.text.substr(at, end - at),
                         Origin{line.number, static_cast<uint32_t>(at + 1)}};
    }
    return std::nullopt;
}

// The characters outside ASCII that the lines write, but for those of @comment lines.
CharacterCounts characters_of(const std::vector<SourceLine>& lines) {
    static const std::u32string comment = U"@comment";
    CharacterCounts counts;
    for (const SourceLine& line : lines) {
        if (line.text.compare(0, comment.size(), comment) == 0) {
            continue;
        }
        for (const char32_t c : line.text) {
            if (c >= 128) {
                ++counts[c];
            }
        }
    }
    return counts;
}

// The page the source is read in: --codepage, else @codepage, else 437; auto chooses.
PageOfSource page_of_source(const std::vector<SourceLine>& lines, const CompileOptions& options,
                            bool transliterate, Diagnostics& diagnostics) {
    std::optional<CodePageRequest> request = options.code_page;
    if (!request) {
        if (const auto directive = code_page_directive(lines)) {
            request = parse_code_page_request(utf8_of(directive->first));
            if (!request) {
                diagnostics.error(directive->second, "@codepage wants auto or one of the code "
                                                     "pages " +
                                                         code_page_list() + ", not " +
                                                         quoted(directive->first));
            }
        }
    }
    if (!request || !request->automatic) {
        return {&code_page_or_437(request ? request->number : default_code_page_number), false,
                true};
    }
    const CodePageChoice choice = choose_code_page(characters_of(lines), transliterate);
    return {choice.page, true, choice.holds_everything};
}

} // namespace

CompiledBook compile_source(const Bytes& source, Diagnostics& diagnostics,
                            const CompileOptions& options) {
    const std::vector<SourceLine> lines = read_with_includes(source, options.path, diagnostics);
    const bool transliterate = options.transliterate || asks_for_transliteration(lines);
    const PageOfSource page = page_of_source(lines, options, transliterate, diagnostics);
    ParsedSource parsed = parse_source(lines, diagnostics, transliterate, page);
    for (const std::string& kind : parsed.allowed_warnings) {
        diagnostics.allow(kind);
    }

    CompiledBook book;
    Bytes skeleton;
    std::vector<Origin> skeleton_origins;
    lay_out(parsed, skeleton, skeleton_origins);
    const size_t body_start = skeleton.size() - parsed.body.size();
    if (!parsed.has_title && parsed.body_starts_with_text_character && has_header_line(skeleton)) {
        diagnostics.error(skeleton_origins[0],
                          "the first line begins with '" +
                              std::string(1, static_cast<char>(skeleton[0])) +
                              "', which makes it a header line (title) for the reader; give the "
                              "book a @title, or begin the line with another character");
    }

    // Write the line numbers after the link markers.
    const std::vector<uint32_t> numbers = resolve_links(parsed, skeleton, body_start, diagnostics);
    size_t next = 0;
    for (size_t i = 0; i < parsed.links.size(); ++i) {
        const size_t marker = body_start + parsed.links[i].marker;
        book.document.insert(book.document.end(), skeleton.begin() + static_cast<long>(next),
                             skeleton.begin() + static_cast<long>(marker) + 1);
        book.origins.insert(book.origins.end(), skeleton_origins.begin() + static_cast<long>(next),
                            skeleton_origins.begin() + static_cast<long>(marker) + 1);
        for (const char digit : std::to_string(numbers[i])) {
            book.document.push_back(static_cast<uint8_t>(digit));
            book.origins.push_back(parsed.links[i].target);
        }
        next = marker + 1;
    }
    book.document.insert(book.document.end(), skeleton.begin() + static_cast<long>(next),
                         skeleton.end());
    book.origins.insert(book.origins.end(), skeleton_origins.begin() + static_cast<long>(next),
                        skeleton_origins.end());

    check_limits(book.document, book.origins, diagnostics);
    if (!book.document.empty()) {
        warn_about_document(book.document, book.origins, diagnostics);
    }

    BookSettings& settings = book.settings;
    settings.colours = parsed.colours.value_or(delivered_colours);
    settings.permission =
        parsed.print_setting.value_or(parsed.print.value_or(PrintPermission::none));
    settings.epson_codes = parsed.epson_codes.value_or(true);
    settings.style_characters = parsed.style_characters.value_or(true);
    settings.address = parsed.address;
    settings.code_page = page.page->number;
    book.transliterated = std::move(parsed.transliterated);
    return book;
}

} // namespace tessel
