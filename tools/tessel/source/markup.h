#pragma once
// A source text read into the parts of a book: header line, setting directives, and the body
// text with its links and anchors still unresolved.

#include "book/book_settings.h"
#include "book/colour_schemes.h"
#include "common/code_pages.h"
#include "source/diagnostics.h"
#include "source/name_table.h"
#include "source/origin_trail.h"
#include "source/source_text.h"
#include "source/transliteration.h"
#include "support/file_access.h"

#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tessel {

// A link whose line number is known only once every line is counted.
struct PendingLink {
    static constexpr uint32_t no_anchor = UINT32_MAX;
    uint32_t marker = 0; // offset of its link marker in the body
    // The number of the name of the anchor it leads to, or `no_anchor` and the line number it
    // leads to, written as #N.
    uint32_t anchor_or_line = 0;
    bool to_anchor = false;
    Origin target; // where the target is written

    uint32_t anchor() const { return to_anchor ? anchor_or_line : no_anchor; }
    uint32_t line() const { return to_anchor ? 0 : anchor_or_line; }
};

struct AnchorPlace {
    uint32_t offset = 0; // offset in the body of the first byte after the anchor
    bool set = false;    // false: only links name it
    Origin origin;
};

// Where `@volume` starts a new volume: the body offset of its first byte and its title.
struct VolumeStart {
    size_t offset = 0;
    Origin origin;
    bool has_title = false;
    Bytes title;
    OriginTrail title_origins;
};

// The most bytes of text a source is read into: far more than the largest book holds (64
// volumes of 49,999 bytes) and more than any source within 1 MiB makes; the rest of a source
// past it is not read, so that what a source of the most bytes a source may have costs stays
// within the tool's memory.
inline constexpr size_t most_body_bytes = 4 * 1024 * 1024;
// The most line ends of the text, for the same reasons: a book has at most 64 volumes of 6,998
// lines, and a source of 1 MiB at most 1 Mi line ends.
inline constexpr size_t most_body_line_ends = 1024 * 1024;
// The most @volume lines, for the same reasons: a source of 1 MiB has at most 128 Ki.
inline constexpr size_t most_volume_starts = 128 * 1024;

struct ParsedSource {
    bool has_title = false;
    Origin title_origin;
    Bytes title;
    OriginTrail title_origins;
    std::optional<PrintPermission> print;
    std::optional<PrintPermission> print_setting; // the setting bytes', where @print's differ
    std::optional<ColourDefaults> colours;
    std::optional<Bytes> address;
    std::optional<bool> epson_codes;
    std::optional<bool> style_characters;

    Bytes body;
    OriginTrail body_origins;                     // one per body byte
    bool body_starts_with_text_character = false; // the first body byte was written as a character
    bool body_cut = false; // the text passed one of the most above: the rest was not read
    size_t body_line_ends = 0;
    std::deque<PendingLink> links;          // a deque, which grows without a copy
    NameTable names;                        // of anchors and of the anchors links lead to
    std::vector<AnchorPlace> anchors;       // entry k for name k
    std::vector<VolumeStart> volume_starts; // volumes 2..N, in order

    std::set<std::string> allowed_warnings; // @allow
    TransliterationSummary transliterated;  // the stand-ins written for characters
};

// The names of the warnings that @allow can silence.
const std::vector<std::string>& warning_names();

// The code page a source is read in, and how it came to be chosen.
struct PageOfSource {
    const CodePage* page = &code_page_437();
    bool automatic = false;       // chosen by auto
    bool holds_everything = true; // false: auto found no page that holds every character
};

// Reads the lines of a source in `page`; every fault is reported to `diagnostics`. With
// `transliterate`, characters the page lacks are written as their stand-ins where they have
// one.
ParsedSource parse_source(const SourceLines& lines, Diagnostics& diagnostics,
                          bool transliterate = false, const PageOfSource& page = {});

// True for a name an anchor may have: a letter, then letters, digits, '-', '_' and '.'.
bool is_anchor_name(const std::u32string& name);

} // namespace tessel
