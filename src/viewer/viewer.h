#pragma once
// The viewer: the reader's main procedure.

#include "document/document_block.h"
#include "document/volume_table.h"
#include "platform/platform.h"

namespace tessel {

// Starts the view of the document in `block`, serves the keyboard until Esc and returns the
// exit code. The block must have passed `check_document_block`.
int run_viewer(Platform& platform, const DocumentBlock& block, const SettingsRecord& settings);
// The same for a book of several volumes: `volumes` is the table `check_volumes` filled for
// `area`.
int run_viewer(Platform& platform, const DocumentBlock& block, const SettingsRecord& settings,
               const CarriedVolumes* area, const VolumeTable& volumes);

} // namespace tessel
