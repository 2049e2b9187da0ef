#pragma once
// The check a reader program makes of the block its own file carries, before it touches the
// screen.

#include "document/document_block.h"

namespace tessel {

// True when `block` can be shown; otherwise says why in one line on standard error, beginning
// with the program's name `name`.
bool block_can_be_shown(const DocumentBlock& block, const char* name);

} // namespace tessel
