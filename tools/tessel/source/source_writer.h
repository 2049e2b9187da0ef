#pragma once
// From a book back to a source text that binds to the same document byte for byte: every
// byte sequence has a form, the odd ones through {byte N}.

#include "book/book_settings.h"
#include "support/file_access.h"

#include <string>

namespace tessel {

// `has_settings_record`: the book carries the settings record, so the print permission (of a
// book without a header line), the print defaults and the address line are written too.
std::string write_source(const Bytes& document, const BookSettings& settings,
                         bool has_settings_record);

} // namespace tessel
