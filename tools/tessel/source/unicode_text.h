#pragma once
// What the tool needs to know of Unicode beyond code page 437, from utf8proc: the composed form
// that text is compared and shown in, the plain letters inside a character, case, the kinds of
// characters, and where one character as a reader sees it (a grapheme) ends.

#include <string>

namespace tessel {

// The text in Normalization Form C: a letter and its combining marks as one character where
// Unicode has one.
std::u32string composed(const std::u32string& text);
// The compatibility decomposition of `c` (ℹ -> i, ¹ -> 1, ș -> s and a comma below), the
// marks included; `c` itself when it has none.
std::u32string compatibility_parts(char32_t c);

char32_t lower_case_of(char32_t c);
bool is_letter(char32_t c);
bool is_cased_letter(char32_t c); // upper, lower or title case
bool is_mark(char32_t c);         // a combining mark
bool is_decimal_digit_or_letter_number(char32_t c);
bool is_connector_punctuation(char32_t c); // '_' and its kin
// A character that shows nothing by itself: a blank other than ' ', a format character
// (zero-width joiner, byte order mark), a variation selector or another mark, a control code.
bool is_invisible(char32_t c);

// The lengths of the graphemes that `text` is made of, in order.
size_t grapheme_length_at(const std::u32string& text, size_t at);

} // namespace tessel
