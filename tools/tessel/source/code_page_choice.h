#pragma once
// Which code page a book is written in: a page asked for by number (`@codepage 866`,
// `--codepage 866`), or the one `auto` chooses for the characters of a text.

#include "common/code_pages.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace tessel {

// A page by its number, or `automatic`: the tool's choice.
struct CodePageRequest {
    bool automatic = false;
    uint16_t number = default_code_page_number;
};

// Reads "866" or "auto"; nothing for anything else, a page the tool has not included.
std::optional<CodePageRequest> parse_code_page_request(const std::string& text);
// "437, 850, 852, 857, 866, 737, 869, 860, 863, 865": the pages, in the order auto tries them.
std::string code_page_list();
// What the page is for: "Cyrillic", "Central European", ...
const char* code_page_name(uint16_t number);

// The characters of a text outside ASCII, each with how often it stands there.
using CharacterCounts = std::map<char32_t, size_t>;

struct CodePageChoice {
    const CodePage* page = nullptr;
    bool holds_everything = true; // false: no page holds every character; `page` holds the most
};

// What auto chooses: 437 when it holds every character; else the page that lacks the fewest
// of them, counted where they stand, among those that hold every character (or, with
// `transliterate`, a stand-in for each one they lack); a tie goes to the page tried first.
// When no page will do, the page that lacks the fewest, and `holds_everything` false.
CodePageChoice choose_code_page(const CharacterCounts& characters, bool transliterate);

// True when `page` holds the character itself or (with `transliterate`) a stand-in for it.
bool page_can_write(const CodePage& page, char32_t c, bool transliterate);

} // namespace tessel
