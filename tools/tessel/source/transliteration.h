#pragma once
// Stand-ins for characters that a book's code page lacks: typographic quotes and dashes, the
// ellipsis, odd blanks, some signs and arrows, letters with marks the PC set has not, and
// emoji, each written as the plain characters a typist would use.

#include "common/code_pages.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace tessel {

// The stand-in for `c`, made of characters that `page` has, or nothing. Asked only for a
// character the page lacks.
std::optional<std::u32string> stand_in_for(char32_t c, const CodePage& page = code_page_437());

// What was replaced, and how often.
class TransliterationSummary {
  public:
    void record(char32_t c) { ++counts_[c]; }
    bool empty() const { return counts_.empty(); }
    size_t total() const;
    // "12 characters replaced: “ -> \" (5), … -> ... (1), ..."
    std::string text() const;

  private:
    std::map<char32_t, size_t> counts_;
};

} // namespace tessel
