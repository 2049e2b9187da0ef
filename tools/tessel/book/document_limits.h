#pragma once
// The limits every book's document must keep, counted the way the reader's index counts.

#include "support/file_access.h"

#include <cstddef>
#include <optional>
#include <string>

namespace tessel {

// True when the first byte makes a header line ('#', 'f' or 'p').
bool has_header_line(const Bytes& document);
// Where line 1 starts, 0-based: after the header line's CR, or 0 without a header line.
size_t text_start_of(const Bytes& document);
// The number of document lines: the CRs after the header line, plus one when the last byte
// is not a CR (and is not the header line's own).
size_t count_document_lines(const Bytes& document);

// The first fault of a document that no book may carry, as a message that names the limit and
// what was found (too big, too many lines, empty, holding the block marker), or nothing.
std::optional<std::string> document_limit_fault(const Bytes& document);

} // namespace tessel
