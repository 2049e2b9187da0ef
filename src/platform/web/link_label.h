#pragma once
// Where the link labels of a line stand on the screen, for the page's pointer: a click on a
// digit acts as that digit's key only where the digit is a link label.

#include "document/document_block.h"

#include <cstdint>

namespace tessel::web {

// True when the cell at `column` (1..80) of document line `line`, as the page view draws
// it, shows a link label: a digit 1..9 whose next character other than style codes is a
// link marker.
bool is_link_label_at(const DocumentBlock& block, uint32_t line, uint32_t column);

} // namespace tessel::web
