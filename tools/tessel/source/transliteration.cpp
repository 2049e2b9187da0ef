#include "source/transliteration.h"

#include "source/source_text.h"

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
    {U'\u00D7', U"x"},
    {U'\u0152', U"OE"},
    {U'\u0153', U"oe"},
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
    {U'\u2026', U"..."},
    {U'\u202F', U" "},
    {U'\u2030', U"o/oo"},
    {U'\u2032', U"'"},
    {U'\u2033', U"\""},
    {U'\u2039', U"<"},
    {U'\u203A', U">"},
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
    {U'\u25B6', U">"},
    {U'\u25C0', U"<"},
    {U'\u25CF', U"*"},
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
    {U'\u2B05', U"<-"},
    {U'\u2B06', U"^"},
    {U'\u2B07', U"v"},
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

// Latin-1 letters (U+00C0..U+00FF) and Latin Extended-A (U+0100..U+017F): each letter
// without its marks. Only the letters that code page 437 lacks are ever looked up.
constexpr char32_t latin_1_letters[] =
    U"AAAAAAECEEEEIIIIDNOOOOOxOUUUUYTsaaaaaaeceeeeiiiidnooooo/ouuuuyty";
// Indexed by c - 0x100, so every position counts: U+0160 is at 0x60 and yields S. The J and j at
// 0x32 and 0x33 only keep the later letters in place, since stand_in_for answers U+0132 and U+0133
// before it gets to this table.
constexpr char32_t latin_extended_a[] = U"AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiJjJjKkk"
                                        U"LlLlLlLlLlNnNnNnnNnOoOoOoOoRrRrRrSsSs"
                                        U"SsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";

// Whole ranges, so signs and dingbats that are not strictly emoji match as well.
bool is_emoji(char32_t c) {
    return (c >= 0x1F300 && c <= 0x1FAFF) || (c >= 0x2600 && c <= 0x27BF);
}

} // namespace

// The steps go from the particular to the general, and their order matters. Whether code page 437
// has the character is not tested here: U+00E9 would come back as a plain e although the PC set
// contains it, so the caller has to ask only about characters that need replacing.
std::optional<std::u32string> stand_in_for(char32_t c) {
    // The binary search gives the first entry not below c, which may be a later character or the
    // end, hence the two tests that follow. An entry added out of order could make the search miss
    // it or its neighbours.
    const auto found =
        std::lower_bound(std::begin(stand_ins), std::end(stand_ins), c,
                         [](const StandIn& entry, char32_t key) { return entry.character < key; });
    if (found != std::end(stand_ins) && found->character == c) {
        return std::u32string(found->text);
    }
    // U+00C3 gives index 3 and so A. U+00D7 is in the sorted table and never gets this far.
    if (c >= 0xC0 && c <= 0xFF) {
        return std::u32string(1, latin_1_letters[c - 0xC0]);
    }
    if (c >= 0x100 && c <= 0x17F) {
        // These two need two letters each, which a table with one character per code point cannot
        // hold.
        if (c == 0x132 || c == 0x133) {
            return std::u32string(c == 0x132 ? U"IJ" : U"ij");
        }
        return std::u32string(1, latin_extended_a[c - 0x100]);
    }
    // Comes last so that entries with a text of their own keep it: U+2764 has already become <3,
    // while U+2602, which has no entry, becomes an asterisk.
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
    // The map hands over its entries by code point, and the stable sort keeps that order among
    // equal counts, so the same counts always give the same text.
    std::stable_sort(by_count.begin(), by_count.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    const size_t all = total();
    std::string text =
        std::to_string(all) + (all == 1 ? " character" : " characters") + " replaced by stand-ins:";
    constexpr size_t most_named = 12;
    for (size_t i = 0; i < by_count.size() && i < most_named; ++i) {
        const auto [c, count] = by_count[i];
        text += i == 0 ? " " : ", ";
        append_utf8(text, c);
        text += " -> ";
        // Dereferenced without a check, so record must only ever be given characters for which
        // stand_in_for has an answer.
        const std::u32string stand_in = *stand_in_for(c);
        // A dropped character would otherwise leave a blank after the arrow.
        if (stand_in.empty()) {
            text += "nothing";
        } else {
            for (const char32_t s : stand_in) {
                append_utf8(text, s);
            }
        }
        text += " (" + std::to_string(count) + ")";
    }
    // Counts the kinds left out, not their occurrences: with 15 kinds, 12 are named and the text
    // ends in "and 3 more kinds". The total at the front still includes them.
    if (by_count.size() > most_named) {
        text += ", and " + std::to_string(by_count.size() - most_named) + " more kinds";
    }
    return text;
}

} // namespace tessel
