#pragma once
// A source text as lines of Unicode characters: UTF-8 decoded, line ends (LF or CR LF)
// removed, a byte order mark at the start skipped.

#include "book/file_access.h"
#include "source/diagnostics.h"

#include <string>
#include <vector>

namespace tessel {

struct SourceLine {
    uint32_t number = 1;
    std::u32string text; // column c is text[c - 1]
};

// Decodes the source; malformed UTF-8 and a CR that ends no line are errors at their place
// (the offending bytes are left out of the line).
std::vector<SourceLine> decode_source(const Bytes& source, Diagnostics& diagnostics);

// Decodes the UTF-8 sequence at `at`; returns its length, or 0 when it is malformed (also
// overlong, a surrogate or past U+10FFFF).
size_t decode_one(const Bytes& bytes, size_t at, char32_t& code_point);

// The UTF-8 form of one character.
void append_utf8(std::string& out, char32_t code_point);

} // namespace tessel
