#include "source/book_compiler.h"

#include "book/document_limits.h"
#include "book/document_shape.h"
#include "book/reader_image.h"
#include "document/block_markers.h"
#include "document/document_block.h"
#include "document/link_target.h"
#include "document/volume_area.h"
#include "source/include_files.h"
#include "source/markup.h"
#include "source/source_parser.h"
#include "source/source_text.h"
#include "source/suggestions.h"
#include "support/number_text.h"

#include <algorithm>

namespace tessel {

namespace {

// The header line's first byte carries the print permission, and '#' stands for no printing.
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

// The body offsets at which each volume starts and ends: volume k (0-based) is
// [starts[k], starts[k + 1]).
std::vector<size_t> volume_bounds(const ParsedSource& parsed) {
    std::vector<size_t> bounds{0};
    for (const VolumeStart& start : parsed.volume_starts) {
        bounds.push_back(start.offset);
    }
    bounds.push_back(parsed.body.size());
    return bounds;
}

// The 0-based volume that holds body offset `offset`.
size_t volume_of(const std::vector<size_t>& bounds, size_t offset) {
    // The last volume that starts at or before `offset` (of volumes that start at one offset,
    // the last: the others are empty), but never past the last volume.
    const auto after = std::upper_bound(bounds.begin() + 1, bounds.end() - 1, offset);
    return static_cast<size_t>(after - bounds.begin()) - 1;
}

// Volume k's document (0-based) with the link markers in place but their line numbers not
// yet written.
void lay_out(const ParsedSource& parsed, const std::vector<size_t>& bounds, size_t k,
             Bytes& document, OriginTrail& origins) {
    const bool has_title = k == 0 ? parsed.has_title : parsed.volume_starts[k - 1].has_title;
    if (has_title) {
        const Bytes& title = k == 0 ? parsed.title : parsed.volume_starts[k - 1].title;
        const OriginTrail& title_origins =
            k == 0 ? parsed.title_origins : parsed.volume_starts[k - 1].title_origins;
        const Origin title_origin =
            k == 0 ? parsed.title_origin : parsed.volume_starts[k - 1].origin;
        document.push_back(k == 0 ? header_character(parsed.print.value_or(PrintPermission::none))
                                  : '#');
        origins.push_back(title_origin);
        document.insert(document.end(), title.begin(), title.end());
        origins.append(title_origins);
        document.push_back(carriage_return);
        origins.push_back(title_origin);
    }
    const auto from = static_cast<long>(bounds[k]);
    const auto to = static_cast<long>(bounds[k + 1]);
    document.insert(document.end(), parsed.body.begin() + from, parsed.body.begin() + to);
    origins.append(parsed.body_origins, bounds[k], bounds[k + 1]);
}

// What the compiling keeps of a volume between laying it out to count its lines and laying it
// out again to write its document: one volume's bytes at a time, however many volumes.
struct VolumeLayout {
    size_t body_start = 0; // where the body starts in the volume's document
    size_t line_count = 0;
};

// Where an anchor leads: a line of a volume, or nowhere (reported).
struct AnchorLine {
    size_t volume = 0;
    size_t line = 0;
    bool in_header = false; // it stands in the header line
    bool known = false;     // it is set
};

// The anchors set, by their names' order.
std::vector<uint32_t> anchors_by_name(const ParsedSource& parsed) {
    std::vector<uint32_t> numbers;
    for (uint32_t k = 0; k < parsed.anchors.size(); ++k) {
        if (parsed.anchors[k].set) {
            numbers.push_back(k);
        }
    }
    std::sort(numbers.begin(), numbers.end(),
              [&](uint32_t a, uint32_t b) { return parsed.names.name(a) < parsed.names.name(b); });
    return numbers;
}

// The digits of every link, or 0 where they cannot be had (reported).
std::vector<uint32_t> resolve_links(const ParsedSource& parsed, const std::vector<size_t>& bounds,
                                    const std::vector<VolumeLayout>& volumes,
                                    const std::vector<AnchorLine>& anchor_lines,
                                    Diagnostics& diagnostics) {
    const bool several = volumes.size() > 1;
    const std::vector<uint32_t> by_name = anchors_by_name(parsed);
    for (const uint32_t number : by_name) {
        if (anchor_lines[number].in_header) {
            diagnostics.error(parsed.anchors[number].origin,
                              "anchor '" + std::string(parsed.names.name(number)) +
                                  "' stands in the header line, "
                                  "which is no document line");
        }
    }
    // The names of the anchors set, in order, for "did you mean"; made at the first need.
    std::vector<std::string> names;
    std::vector<uint32_t> numbers;
    for (const PendingLink& link : parsed.links) {
        const size_t from = volume_of(bounds, link.marker);
        size_t to = from;
        uint32_t number = link.line();
        if (link.anchor() != PendingLink::no_anchor) {
            const AnchorLine& found = anchor_lines[link.anchor()];
            if (!found.known || found.in_header) {
                if (!found.known) {
                    if (names.empty()) {
                        for (const uint32_t k : by_name) {
                            names.emplace_back(parsed.names.name(k));
                        }
                    }
                    const std::string anchor(parsed.names.name(link.anchor()));
                    diagnostics.error(link.target, "unknown anchor '" + anchor + "'" +
                                                       did_you_mean(anchor, names));
                }
                numbers.push_back(0);
                continue;
            }
            to = found.volume;
            number = static_cast<uint32_t>(found.line);
        }
        const size_t line_count = volumes[to].line_count;
        if (number == 0) {
            diagnostics.error(link.target, link.anchor() == PendingLink::no_anchor
                                               ? "a link to line 0: lines count from 1"
                                               : "anchor '" +
                                                     std::string(parsed.names.name(link.anchor())) +
                                                     "' stands on no document line");
        } else if (number > line_count) {
            diagnostics.error(link.target,
                              "a link to line " + with_thousands(number) + ", but " +
                                  (several ? "volume " + std::to_string(to + 1) : "the book") +
                                  " has " + with_thousands(line_count) + " lines");
            number = 0;
        } else if (several) {
            number = link_number_of(static_cast<uint32_t>(to + 1), number,
                                    static_cast<uint32_t>(from + 1));
        }
        numbers.push_back(number);
    }
    return numbers;
}

void check_limits(const Bytes& document, const OriginTrail& origins, Diagnostics& diagnostics) {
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
    // The lines counted as the shape scan counts them, only the first past the most kept.
    struct FirstLinePast {
        size_t offset = 0;
        bool line(uint32_t number, uint32_t position) {
            if (number == most_document_lines + 1) {
                offset = position - 1;
            }
            return true;
        }
        void marker(uint32_t, uint32_t, bool) {}
    } past;
    const uint32_t line_count =
        scan_document_shape(ByteAt{document}, static_cast<uint32_t>(document.size()), past);
    if (line_count > most_document_lines) {
        diagnostics.error(origins[past.offset],
                          "document line " + with_thousands(most_document_lines + 1) +
                              " starts here (the document has " + with_thousands(line_count) +
                              " lines); a book holds at most " +
                              with_thousands(most_document_lines));
    }
    const auto markers = find_all(document, image_marker_bytes, sizeof image_marker_bytes);
    for (const size_t at : markers) {
        diagnostics.error(origins[at], "these bytes (05h and \"ZZZZZ\") are the block marker by "
                                       "which a book is found in its file; a book cannot hold "
                                       "them: put something between");
    }
}

// True when a line "@transliterate on" stands anywhere in the source: it holds for every line.
bool asks_for_transliteration(const SourceLines& lines) {
    static const std::u32string word = U"@transliterate";
    bool asks = false;
    lines.for_each([&](const SourceLine& line) {
        if (asks || line.text.compare(0, word.size(), word) != 0) {
            return;
        }
        size_t at = word.size();
        while (at < line.text.size() && is_blank(line.text[at])) {
            ++at;
        }
        size_t end = line.text.size();
        while (end > at && is_blank(line.text[end - 1])) {
            --end;
        }
        asks = at > word.size() && line.text.substr(at, end - at) == U"on";
    });
    return asks;
}

// The value of the first "@codepage" line, with where it stands; it holds for every line.
std::optional<std::pair<std::u32string, Origin>> code_page_directive(const SourceLines& lines) {
    static const std::u32string word = U"@codepage";
    std::optional<std::pair<std::u32string, Origin>> found;
    lines.for_each([&](const SourceLine& line) {
        if (found || line.text.compare(0, word.size(), word) != 0 ||
            (line.text.size() > word.size() && !is_blank(line.text[word.size()]))) {
            return;
        }
        size_t at = word.size();
        while (at < line.text.size() && is_blank(line.text[at])) {
            ++at;
        }
        size_t end = line.text.size();
        while (end > at && is_blank(line.text[end - 1])) {
            --end;
        }
        found = std::pair{line.text.substr(at, end - at),
                          Origin{line.number, static_cast<uint32_t>(at + 1)}};
    });
    return found;
}

// The characters outside ASCII that the lines write, but for those of @comment lines.
CharacterCounts characters_of(const SourceLines& lines) {
    static const std::u32string comment = U"@comment";
    CharacterCounts counts;
    lines.for_each([&](const SourceLine& line) {
        if (line.text.compare(0, comment.size(), comment) == 0) {
            return;
        }
        for (const char32_t c : line.text) {
            if (c >= 128) {
                ++counts[c];
            }
        }
    });
    return counts;
}

// The page the source is read in: --codepage, else @codepage, else 437; auto chooses.
PageOfSource page_of_source(const SourceLines& lines, const CompileOptions& options,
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
    SourceLines lines = read_with_includes(source, options.path, diagnostics);
    const bool transliterate = options.transliterate || asks_for_transliteration(lines);
    const PageOfSource page = page_of_source(lines, options, transliterate, diagnostics);
    ParsedSource parsed = parse_source(lines, diagnostics, transliterate, page);
    lines.release();
    if (parsed.body_cut) {
        return {}; // the book cannot be made, and the fault says why
    }
    for (const std::string& kind : parsed.allowed_warnings) {
        diagnostics.allow(kind);
    }

    CompiledBook book;
    const std::vector<size_t> bounds = volume_bounds(parsed);
    std::vector<VolumeLayout> volumes(bounds.size() - 1);
    // Each volume laid out once to count its lines and find its anchors' lines.
    std::vector<uint32_t> by_offset;
    for (uint32_t k = 0; k < parsed.anchors.size(); ++k) {
        if (parsed.anchors[k].set) {
            by_offset.push_back(k);
        }
    }
    std::stable_sort(by_offset.begin(), by_offset.end(), [&](uint32_t a, uint32_t b) {
        return parsed.anchors[a].offset < parsed.anchors[b].offset;
    });
    std::vector<AnchorLine> anchor_lines(parsed.anchors.size());
    size_t next_anchor = 0;
    for (size_t k = 0; k < volumes.size(); ++k) {
        Bytes skeleton;
        OriginTrail skeleton_origins;
        lay_out(parsed, bounds, k, skeleton, skeleton_origins);
        VolumeLayout& volume = volumes[k];
        volume.body_start = skeleton.size() - (bounds[k + 1] - bounds[k]);
        const DocumentShape shape = shape_of_document(skeleton);
        volume.line_count = shape.line_count();
        for (; next_anchor < by_offset.size(); ++next_anchor) {
            const uint32_t number = by_offset[next_anchor];
            const AnchorPlace& place = parsed.anchors[number];
            if (volume_of(bounds, place.offset) != k) {
                break;
            }
            const size_t offset = volume.body_start + place.offset - bounds[k];
            anchor_lines[number] = offset < shape.text_start
                                       ? AnchorLine{k, 0, true, true}
                                       : AnchorLine{k, shape.line_of(offset), false, true};
        }
        if (k == 0 && !parsed.has_title && parsed.body_starts_with_text_character &&
            has_header_line(skeleton)) {
            diagnostics.error(skeleton_origins[0],
                              "the first line begins with '" +
                                  std::string(1, static_cast<char>(skeleton[0])) +
                                  "', which makes it a header line (title) for the reader; give "
                                  "the book a @title, or begin the line with another character");
        }
    }

    // Each volume laid out again, the line numbers written after its link markers.
    const std::vector<uint32_t> numbers =
        resolve_links(parsed, bounds, volumes, anchor_lines, diagnostics);
    book.more_volumes.resize(std::min(volumes.size(), static_cast<size_t>(most_volumes)) - 1);
    size_t link = 0;
    for (size_t k = 0; k < volumes.size(); ++k) {
        const VolumeLayout& volume = volumes[k];
        Bytes skeleton;
        OriginTrail skeleton_origins;
        lay_out(parsed, bounds, k, skeleton, skeleton_origins);
        // A volume past the most a book holds is checked, but never kept: no book is made.
        CompiledVolume past;
        CompiledVolume& kept =
            k == 0 || k > book.more_volumes.size() ? past : book.more_volumes[k - 1];
        Bytes& document = k == 0 ? book.document : kept.document;
        OriginTrail& origins = k == 0 ? book.origins : kept.origins;
        size_t next = 0;
        for (; link < parsed.links.size() && parsed.links[link].marker < bounds[k + 1]; ++link) {
            const size_t marker = volume.body_start + parsed.links[link].marker - bounds[k];
            document.insert(document.end(), skeleton.begin() + static_cast<long>(next),
                            skeleton.begin() + static_cast<long>(marker) + 1);
            origins.append(skeleton_origins, next, marker + 1);
            for (const char digit : std::to_string(numbers[link])) {
                document.push_back(static_cast<uint8_t>(digit));
                origins.push_back(parsed.links[link].target);
            }
            next = marker + 1;
        }
        document.insert(document.end(), skeleton.begin() + static_cast<long>(next), skeleton.end());
        origins.append(skeleton_origins, next, skeleton_origins.size());
        if (k > 0 && document.empty()) {
            diagnostics.error(parsed.volume_starts[k - 1].origin,
                              "this volume is empty; a volume needs at least one character (an "
                              "empty line will do)");
            continue;
        }
        check_limits(document, origins, diagnostics);
        if (!document.empty()) {
            warn_about_document(document, origins, diagnostics);
        }
    }
    if (volumes.size() > static_cast<size_t>(most_volumes)) {
        diagnostics.error(parsed.volume_starts[most_volumes - 1].origin,
                          "volume 65 starts here; a book holds at most 64 volumes");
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
