#include "source/code_page_choice.h"

#include "source/transliteration.h"

namespace tessel {

namespace {

struct PageName {
    uint16_t number;
    const char* name;
};
constexpr PageName page_names[] = {
    {437, "United States"}, {850, "Western European"}, {852, "Central European"},
    {857, "Turkish"},       {866, "Cyrillic"},         {737, "Greek"},
    {869, "Modern Greek"},  {860, "Portuguese"},       {863, "Canadian French"},
    {865, "Nordic"},
};

} // namespace

std::optional<CodePageRequest> parse_code_page_request(const std::string& text) {
    if (text == "auto") {
        return CodePageRequest{true, default_code_page_number};
    }
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != text.npos) {
        return std::nullopt;
    }
    const CodePage* page = find_code_page(static_cast<uint16_t>(std::stoi(text)));
    if (page == nullptr) {
        return std::nullopt;
    }
    return CodePageRequest{false, page->number};
}

std::string code_page_list() {
    std::string list;
    for (int i = 0; i < code_page_count(); ++i) {
        list += (i == 0 ? "" : ", ") + std::to_string(code_page_at(i).number);
    }
    return list;
}

const char* code_page_name(uint16_t number) {
    for (const PageName& entry : page_names) {
        if (entry.number == number) {
            return entry.name;
        }
    }
    return "unknown";
}

bool page_can_write(const CodePage& page, char32_t c, bool transliterate) {
    if (byte_of_glyph(c, page) >= 0) {
        return true;
    }
    if (!transliterate) {
        return false;
    }
    const auto stand_in = stand_in_for(c, page);
    if (!stand_in) {
        return false;
    }
    for (const char32_t s : *stand_in) {
        if (byte_of_glyph(s, page) < 0) {
            return false;
        }
    }
    return true;
}

CodePageChoice choose_code_page(const CharacterCounts& characters, bool transliterate) {
    const CodePage* best = nullptr;
    size_t best_lacking = 0;
    const CodePage* fallback = nullptr;
    size_t fallback_lacking = 0;
    for (int i = 0; i < code_page_count(); ++i) {
        const CodePage& page = code_page_at(i);
        size_t lacking = 0;
        bool will_do = true;
        for (const auto& [c, count] : characters) {
            if (byte_of_glyph(c, page) < 0) {
                lacking += count;
                will_do = will_do && page_can_write(page, c, transliterate);
            }
        }
        if (i == 0 && lacking == 0) {
            return {&page, true};
        }
        if (will_do && (best == nullptr || lacking < best_lacking)) {
            best = &page;
            best_lacking = lacking;
        }
        if (fallback == nullptr || lacking < fallback_lacking) {
            fallback = &page;
            fallback_lacking = lacking;
        }
    }
    if (best != nullptr) {
        return {best, true};
    }
    return {fallback, false};
}

} // namespace tessel
