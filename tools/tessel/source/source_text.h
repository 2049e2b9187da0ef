#pragma once
// A source text as lines of Unicode characters: UTF-8 decoded, line ends (LF or CR LF)
// removed, a byte order mark at the start skipped.

#include "source/diagnostics.h"
#include "support/file_access.h"
#include "support/utf8.h"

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

} // namespace tessel
