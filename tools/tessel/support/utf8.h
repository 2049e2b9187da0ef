#pragma once
// UTF-8, the form of every text the tool reads and writes besides a book's own bytes.

#include "support/file_access.h"

#include <string>

namespace tessel {

// Decodes the UTF-8 sequence at `at`; returns its length, or 0 when it is malformed (also
// overlong, a surrogate or past U+10FFFF).
size_t decode_one(const Bytes& bytes, size_t at, char32_t& code_point);

// The UTF-8 form of one character.
void append_utf8(std::string& out, char32_t code_point);

} // namespace tessel
