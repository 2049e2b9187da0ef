#pragma once
// What no source can say of a book: bytes that binding never writes so. `extract` names them,
// for a book bound from its source again differs from the book there.

#include "book/reader_image.h"

#include <string>
#include <vector>

namespace tessel {

// One line for each kind of such bytes in the book, saying where they are; none for a book
// that `bind` or `bind --raw` could have made.
std::vector<std::string> uncarried_bytes_of(const ReaderImage& book);

} // namespace tessel
