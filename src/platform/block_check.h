#pragma once
// The checks a reader program makes of the block and the volumes its own file carries, before
// it touches the screen.

#include "document/document_block.h"
#include "document/volume_area.h"
#include "document/volume_table.h"
#include "platform/volume_pages.h"

namespace tessel {

// True when `block` can be shown; otherwise says why in one line on standard error, beginning
// with the program's name `name`.
bool block_can_be_shown(const DocumentBlock& block, const char* name);

// True when the volumes of `area` can be shown beside `block`, with `table` filled and each
// volume read once and left to `pages` (when given); otherwise says why as
// `block_can_be_shown` does.
bool volumes_can_be_shown(const DocumentBlock& block, const CarriedVolumes& area,
                          VolumeTable& table, VolumePages* pages, const char* name);

} // namespace tessel
