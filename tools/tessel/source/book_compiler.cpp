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

// A volume while it is compiled: its skeleton, where its body starts in it, its shape.
struct VolumeLayout {
    Bytes skeleton;
    OriginTrail origins;
    size_t body_start = 0;
    DocumentShape shape;
};

// The digits of every link, or 0 where they cannot be had (reported).
std::vector<uint32_t> resolve_links(const ParsedSource& parsed, const std::vector<size_t>& bounds,
                                    const std::vector<VolumeLayout>& volumes,
                                    Diagnostics& diagnostics) {
    const bool several = volumes.size() > 1;
    struct AnchorLine {
        size_t volume;
        size_t line;
    };
    std::map<std::string, AnchorLine> anchor_lines;
    for (const auto& [name, place] : parsed.anchors) {
        const size_t k = volume_of(bounds, place.offset);
        const VolumeLayout& volume = volumes[k];
        const size_t offset = volume.body_start + place.offset - bounds[k];
        if (offset < volume.shape.text_start) {
            diagnostics.error(place.origin, "anchor '" + name +
                                                "' stands in the header line, "
                                                "which is no document line");
            continue;
        }
        anchor_lines[name] = AnchorLine{k, volume.shape.line_of(offset)};
    }
    std::vector<uint32_t> numbers;
    for (const PendingLink& link : parsed.links) {
        const size_t from = volume_of(bounds, link.marker);
        size_t to = from;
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
            to = found->second.volume;
            number = static_cast<uint32_t>(found->second.line);
        }
        const size_t line_count = volumes[to].shape.line_count();
        if (number == 0) {
            diagnostics.error(link.target,
                              link.anchor.empty()
                                  ? "a link to line 0: lines count from 1"
                                  : "anchor '" + link.anchor + "' stands on no document line");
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

void check_limits(const Bytes& document, const OriginTrail& origins,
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
std::optional<std::pair<std::u32string, Origin>>
code_page_directive(const SourceLines& lines) {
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
    for (size_t k = 0; k < volumes.size(); ++k) {
        VolumeLayout& volume = volumes[k];
        lay_out(parsed, bounds, k, volume.skeleton, volume.origins);
        volume.body_start = volume.skeleton.size() - (bounds[k + 1] - bounds[k]);
    }
    // The volumes hold the text now: a large source keeps one copy of it, not two.
    parsed.body = Bytes();
    parsed.body_origins.release();
    for (VolumeLayout& volume : volumes) {
        volume.shape = shape_of_document(volume.skeleton);
    }
    const Bytes& skeleton = volumes[0].skeleton;
    const OriginTrail& skeleton_origins = volumes[0].origins;
    if (!parsed.has_title && parsed.body_starts_with_text_character && has_header_line(skeleton)) {
        diagnostics.error(skeleton_origins[0],
                          "the first line begins with '" +
                              std::string(1, static_cast<char>(skeleton[0])) +
                              "', which makes it a header line (title) for the reader; give the "
                              "book a @title, or begin the line with another character");
    }

    // Write the line numbers after the link markers.
    const std::vector<uint32_t> numbers = resolve_links(parsed, bounds, volumes, diagnostics);
    for (VolumeLayout& volume : volumes) {
        volume.shape = DocumentShape();
    }
    book.more_volumes.resize(volumes.size() - 1);
    size_t link = 0;
    for (size_t k = 0; k < volumes.size(); ++k) {
        const VolumeLayout& volume = volumes[k];
        Bytes& document = k == 0 ? book.document : book.more_volumes[k - 1].document;
        OriginTrail& origins = k == 0 ? book.origins : book.more_volumes[k - 1].origins;
        size_t next = 0;
        for (; link < parsed.links.size() && parsed.links[link].marker < bounds[k + 1]; ++link) {
            const size_t marker = volume.body_start + parsed.links[link].marker - bounds[k];
            document.insert(document.end(), volume.skeleton.begin() + static_cast<long>(next),
                            volume.skeleton.begin() + static_cast<long>(marker) + 1);
            origins.append(volume.origins, next, marker + 1);
            for (const char digit : std::to_string(numbers[link])) {
                document.push_back(static_cast<uint8_t>(digit));
                origins.push_back(parsed.links[link].target);
            }
            next = marker + 1;
        }
        document.insert(document.end(), volume.skeleton.begin() + static_cast<long>(next),
                        volume.skeleton.end());
        origins.append(volume.origins, next, volume.origins.size());
        volumes[k] = VolumeLayout();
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
