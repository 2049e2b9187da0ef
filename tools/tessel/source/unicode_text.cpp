#include "source/unicode_text.h"

#include <utf8proc.h>

#include <vector>

namespace tessel {

namespace {

utf8proc_category_t category_of(char32_t c) {
    return utf8proc_category(static_cast<utf8proc_int32_t>(c));
}

std::u32string decomposed(const std::u32string& text, utf8proc_option_t options) {
    std::vector<utf8proc_int32_t> out(text.size() * 4 + 4);
    size_t length = 0;
    int boundary = 0;
    for (const char32_t c : text) {
        for (;;) {
            const utf8proc_ssize_t written = utf8proc_decompose_char(
                static_cast<utf8proc_int32_t>(c), out.data() + length,
                static_cast<utf8proc_ssize_t>(out.size() - length), options, &boundary);
            if (written < 0) {
                out[length] = static_cast<utf8proc_int32_t>(c);
                ++length;
                break;
            }
            if (static_cast<size_t>(written) <= out.size() - length) {
                length += static_cast<size_t>(written);
                break;
            }
            out.resize(out.size() * 2 + static_cast<size_t>(written));
        }
    }
    // The marks in their canonical order, then composed where asked.
    const utf8proc_ssize_t normal = utf8proc_normalize_utf32(
        out.data(), static_cast<utf8proc_ssize_t>(length),
        static_cast<utf8proc_option_t>(options & (UTF8PROC_COMPOSE | UTF8PROC_STABLE)));
    if (normal >= 0) {
        length = static_cast<size_t>(normal);
    }
    std::u32string result;
    result.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        result.push_back(static_cast<char32_t>(out[i]));
    }
    return result;
}

} // namespace

std::u32string composed(const std::u32string& text) {
    return decomposed(text, static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_DECOMPOSE |
                                                           UTF8PROC_COMPOSE));
}

std::u32string compatibility_parts(char32_t c) {
    const std::u32string parts = decomposed(
        std::u32string(1, c),
        static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_DECOMPOSE | UTF8PROC_COMPAT));
    return parts.empty() ? std::u32string(1, c) : parts;
}

char32_t lower_case_of(char32_t c) {
    return static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(c)));
}

bool is_letter(char32_t c) {
    const utf8proc_category_t category = category_of(c);
    return category >= UTF8PROC_CATEGORY_LU && category <= UTF8PROC_CATEGORY_LO;
}

bool is_cased_letter(char32_t c) {
    const utf8proc_category_t category = category_of(c);
    return category >= UTF8PROC_CATEGORY_LU && category <= UTF8PROC_CATEGORY_LT;
}

bool is_mark(char32_t c) {
    const utf8proc_category_t category = category_of(c);
    return category >= UTF8PROC_CATEGORY_MN && category <= UTF8PROC_CATEGORY_ME;
}

bool is_decimal_digit_or_letter_number(char32_t c) {
    const utf8proc_category_t category = category_of(c);
    return category == UTF8PROC_CATEGORY_ND || category == UTF8PROC_CATEGORY_NL;
}

bool is_connector_punctuation(char32_t c) {
    return category_of(c) == UTF8PROC_CATEGORY_PC;
}

bool is_invisible(char32_t c) {
    if (c == U' ') {
        return false;
    }
    const utf8proc_category_t category = category_of(c);
    return is_mark(c) || (category >= UTF8PROC_CATEGORY_ZS && category <= UTF8PROC_CATEGORY_CF);
}

size_t grapheme_length_at(const std::u32string& text, size_t at) {
    if (at >= text.size()) {
        return 0;
    }
    utf8proc_int32_t state = 0;
    size_t end = at + 1;
    while (end < text.size() &&
           !utf8proc_grapheme_break_stateful(static_cast<utf8proc_int32_t>(text[end - 1]),
                                             static_cast<utf8proc_int32_t>(text[end]), &state)) {
        ++end;
    }
    return end - at;
}

} // namespace tessel
