#include "source/transliteration.h"

#include "common/code_pages.h"
#include "source/source_parser.h"
#include "source/source_text.h"
#include "source/unicode_text.h"

#include <algorithm>
#include <vector>

namespace tessel {

namespace {

// One replacement. The text ends at its terminating zero and may be empty, which means that the
// character is dropped, not that it is unknown.
struct StandIn {
    char32_t character;
    const char32_t* text;
};

// In order of the code points, for the search.
constexpr StandIn stand_ins[] = {
    {U'\u00A9', U"(C)"},
    {U'\u00AD', U""},
    {U'\u00AE', U"(R)"},
    {U'\u00B4', U"'"},
    {U'\u00B8', U","},
    {U'\u00BE', U"3/4"},
    {U'\u00D0', U"D"},
    {U'\u00D7', U"x"},
    {U'\u00D8', U"O"},
    {U'\u00DE', U"Th"},
    {U'\u00F0', U"d"},
    {U'\u00F8', U"o"},
    {U'\u00FE', U"th"},
    {U'\u0110', U"D"},
    {U'\u0111', U"d"},
    {U'\u0126', U"H"},
    {U'\u0127', U"h"},
    {U'\u0131', U"i"},
    {U'\u0138', U"k"},
    {U'\u0141', U"L"},
    {U'\u0142', U"l"},
    {U'\u014A', U"N"},
    {U'\u014B', U"n"},
    {U'\u0152', U"OE"},
    {U'\u0153', U"oe"},
    {U'\u0166', U"T"},
    {U'\u0167', U"t"},
    {U'\u02BC', U"'"},
    {U'\u02C6', U"^"},
    {U'\u02DC', U"~"},
    {U'\u2002', U" "},
    {U'\u2003', U" "},
    {U'\u2009', U" "},
    {U'\u200A', U" "},
    {U'\u200B', U""},
    {U'\u200C', U""},
    {U'\u200D', U""},
    {U'\u2010', U"-"},
    {U'\u2011', U"-"},
    {U'\u2012', U"-"},
    {U'\u2013', U"-"},
    {U'\u2014', U"--"},
    {U'\u2015', U"--"},
    {U'\u2018', U"'"},
    {U'\u2019', U"'"},
    {U'\u201A', U","},
    {U'\u201B', U"'"},
    {U'\u201C', U"\""},
    {U'\u201D', U"\""},
    {U'\u201E', U"\""},
    {U'\u201F', U"\""},
    {U'\u2020', U"+"},
    {U'\u2021', U"++"},
    {U'\u2023', U"\u2219"},
    {U'\u2026', U"..."},
    {U'\u202F', U" "},
    {U'\u2030', U"o/oo"},
    {U'\u2032', U"'"},
    {U'\u2033', U"\""},
    {U'\u2039', U"<"},
    {U'\u203A', U">"},
    {U'\u2043', U"-"},
    {U'\u2044', U"/"},
    {U'\u2060', U""},
    {U'\u20AC', U"EUR"},
    {U'\u2122', U"(TM)"},
    {U'\u2153', U"1/3"},
    {U'\u2154', U"2/3"},
    {U'\u215B', U"1/8"},
    {U'\u2196', U"\\"},
    {U'\u2197', U"/"},
    {U'\u2198', U"\\"},
    {U'\u2199', U"/"},
    {U'\u21B5', U"<-'"},
    {U'\u21D0', U"<="},
    {U'\u21D2', U"=>"},
    {U'\u21D4', U"<=>"},
    {U'\u2212', U"-"},
    {U'\u2217', U"*"},
    {U'\u2260', U"!="},
    {U'\u2264', U"<="},
    {U'\u2265', U">="},
    {U'\u22EF', U"..."},
    {U'\u2501', U"\u2550"},
    {U'\u2503', U"\u2551"},
    {U'\u2504', U"\u2500"},
    {U'\u2505', U"\u2550"},
    {U'\u2506', U"\u2502"},
    {U'\u2507', U"\u2551"},
    {U'\u2508', U"\u2500"},
    {U'\u2509', U"\u2550"},
    {U'\u250A', U"\u2502"},
    {U'\u250B', U"\u2551"},
    {U'\u250F', U"\u2554"},
    {U'\u2513', U"\u2557"},
    {U'\u2517', U"\u255A"},
    {U'\u251B', U"\u255D"},
    {U'\u2523', U"\u2560"},
    {U'\u252B', U"\u2563"},
    {U'\u2533', U"\u2566"},
    {U'\u253B', U"\u2569"},
    {U'\u254B', U"\u256C"},
    {U'\u254C', U"\u2500"},
    {U'\u254D', U"\u2550"},
    {U'\u254E', U"\u2502"},
    {U'\u254F', U"\u2551"},
    {U'\u256D', U"\u250C"},
    {U'\u256E', U"\u2510"},
    {U'\u256F', U"\u2518"},
    {U'\u2570', U"\u2514"},
    {U'\u25A1', U"[]"},
    {U'\u25AA', U"\u25A0"},
    {U'\u25AB', U"[]"},
    {U'\u25B4', U"\u25B2"},
    {U'\u25B6', U">"},
    {U'\u25B8', U">"},
    {U'\u25BE', U"\u25BC"},
    {U'\u25C0', U"<"},
    {U'\u25C2', U"<"},
    {U'\u25C6', U"*"},
    {U'\u25C7', U"<>"},
    {U'\u25CF', U"*"},
    {U'\u25E6', U"o"},
    {U'\u25FB', U"[]"},
    {U'\u25FC', U"\u25A0"},
    {U'\u25FD', U"[]"},
    {U'\u25FE', U"\u25A0"},
    {U'\u2605', U"*"},
    {U'\u2606', U"*"},
    {U'\u2610', U"[ ]"},
    {U'\u2611', U"[x]"},
    {U'\u2612', U"[x]"},
    {U'\u26A0', U"(!)"},
    {U'\u2705', U"[x]"},
    {U'\u2713', U"v"},
    {U'\u2714', U"v"},
    {U'\u2717', U"x"},
    {U'\u2718', U"x"},
    {U'\u274C', U"x"},
    {U'\u2764', U"<3"},
    {U'\u27A1', U"->"},
    {U'\u27E8', U"<"},
    {U'\u27E9', U">"},
    {U'\u27F5', U"<--"},
    {U'\u27F6', U"-->"},
    {U'\u27F7', U"<-->"},
    {U'\u27F8', U"<=="},
    {U'\u27F9', U"==>"},
    {U'\u27FA', U"<==>"},
    {U'\u27FC', U"|->"},
    {U'\u2B05', U"<-"},
    {U'\u2B06', U"^"},
    {U'\u2B07', U"v"},
    {U'\u2B0C', U"<->"},
    {U'\u2B0D', U"^v"},
    {U'\u2B1B', U"\u25A0"},
    {U'\u2B1C', U"[]"},
    {U'\u2B50', U"*"},
    {U'\uFE0E', U""},
    {U'\uFE0F', U""},
    {U'\uFEFF', U""},
    {U'\U0001F389', U":tada:"},
    {U'\U0001F41B', U":bug:"},
    {U'\U0001F44D', U":+1:"},
    {U'\U0001F44E', U":-1:"},
    {U'\U0001F4A1', U":bulb:"},
    {U'\U0001F4DD', U":memo:"},
    {U'\U0001F525', U":fire:"},
    {U'\U0001F600', U":)"},
    {U'\U0001F603', U":D"},
    {U'\U0001F609', U";)"},
    {U'\U0001F642', U":)"},
    {U'\U0001F680', U":rocket:"},
    {U'\U0001F6A7', U":construction:"},
};

// The arrows U+2190..U+21FF by the way they point: l r u d, h both ways across, v both ways
// up and down; in capitals the double and white arrows; '.' those the table above names, or
// none.
constexpr char arrow_directions[] = "lurdhv....lrlrlurdlrlurdvlrlrhhdlrlrd....h..lluurrddhvhlurdh"
                                    "hLHRLURDHV....LRlrudlurdlrLURDUUUUUUR..Vrvrlrhlrhlrh";
static_assert(sizeof arrow_directions - 1 == 0x21FF - 0x2190 + 1);

std::optional<std::u32string> arrow_stand_in(char32_t c) {
    if (c < 0x2190 || c > 0x21FF) {
        // The heavy and feathered arrows among the dingbats all point to the right.
        if (c >= 0x2794 && c <= 0x27BE && c != 0x27B0) {
            return U"->";
        }
        return std::nullopt;
    }
    switch (arrow_directions[c - 0x2190]) {
    case 'l':
        return U"<-";
    case 'r':
        return U"->";
    case 'u':
    case 'U':
        return U"^";
    case 'd':
    case 'D':
        return U"v";
    case 'h':
        return U"<->";
    case 'v':
    case 'V':
        return U"^v";
    case 'L':
        return U"<=";
    case 'R':
        return U"=>";
    case 'H':
        return U"<=>";
    default:
        return std::nullopt;
    }
}

bool is_emoji(char32_t c) {
    return (c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0x2600 && c <= 0x27BF);
}

// A character a stand-in may be made of: one that the page has and that text may hold.
bool page_shows(char32_t c, const CodePage& page) {
    return c >= U' ' && byte_of_glyph(c, page) >= 32;
}

std::optional<std::u32string> named_stand_in(char32_t c) {
    const auto found =
        std::lower_bound(std::begin(stand_ins), std::end(stand_ins), c,
                         [](const StandIn& entry, char32_t key) { return entry.character < key; });
    if (found != std::end(stand_ins) && found->character == c) {
        return std::u32string(found->text);
    }
    return arrow_stand_in(c);
}

} // namespace

std::optional<std::u32string> stand_in_for(char32_t c, const CodePage& page) {
    if (auto named = named_stand_in(c)) {
        return named;
    }
    // The plain characters inside it, without their marks (ã ș ℹ ¹ ﬁ): each one the page has,
    // or one with a stand-in of its own (ǆ is d and ž, ž is z).
    const std::u32string parts = compatibility_parts(c);
    if (parts != std::u32string(1, c)) {
        std::u32string text;
        for (const char32_t part : parts) {
            if (is_mark(part)) {
                continue;
            }
            if (page_shows(part, page)) {
                text += part;
            } else if (const auto inner = named_stand_in(part)) {
                text += *inner;
            } else {
                return std::nullopt;
            }
        }
        if (!text.empty()) {
            return text;
        }
    }
    if (c >= 0x1F1E6 && c <= 0x1F1FF) {
        return std::u32string(1, U'A' + (c - 0x1F1E6)); // a flag's letters: 🇩🇪 -> DE
    }
    if ((c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0020 && c <= 0xE007F)) {
        return std::u32string(); // skin tones and the tags of a flag change only the picture
    }
    if (is_emoji(c)) {
        return std::u32string(U"*");
    }
    return std::nullopt;
}

// Counts occurrences, not kinds: one character recorded five times and another twice make 7.
size_t TransliterationSummary::total() const {
    size_t sum = 0;
    for (const auto& [c, count] : counts_) {
        sum += count;
    }
    return sum;
}

std::string TransliterationSummary::text() const {
    std::vector<std::pair<char32_t, size_t>> by_count(counts_.begin(), counts_.end());
    std::stable_sort(by_count.begin(), by_count.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    const size_t all = total();
    std::string text =
        std::to_string(all) + (all == 1 ? " character" : " characters") + " replaced by stand-ins:";
    constexpr size_t most_named = 12;
    for (size_t i = 0; i < by_count.size() && i < most_named; ++i) {
        const auto [c, count] = by_count[i];
        text += i == 0 ? " " : ", ";
        if (is_invisible(c)) {
            text += code_point_name(c); // a blank or a joiner printed would show nothing
        } else {
            append_utf8(text, c);
        }
        text += " -> ";
        const std::u32string stand_in = *stand_in_for(c);
        if (stand_in.empty()) {
            text += "nothing";
        } else if (stand_in == U" ") {
            text += "a blank";
        } else {
            for (const char32_t s : stand_in) {
                append_utf8(text, s);
            }
        }
        text += " (" + std::to_string(count) + ")";
    }
    if (by_count.size() > most_named) {
        text += ", and " + std::to_string(by_count.size() - most_named) + " more kinds";
    }
    return text;
}

} // namespace tessel
