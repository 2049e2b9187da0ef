#pragma once
// From a book back to a source text that binds to the same document byte for byte: every
// byte sequence has a form, the odd ones through {byte N}.

#include "book/book_settings.h"
#include "support/file_access.h"

#include <string>
#include <vector>

namespace tessel {

// `has_settings_record`: the book carries the settings record, so the print permission (of a
// book without a header line), the print defaults and the address line are written too.
std::string write_source(const Bytes& document, const BookSettings& settings,
                         bool has_settings_record);
// The same for a book of several volumes: `more_volumes` are volumes 2..N, each written after
// an @volume line.
std::string write_source(const Bytes& document, const BookSettings& settings,
                         bool has_settings_record, const std::vector<Bytes>& more_volumes);

} // namespace tessel
