#pragma once
// Checks of fuzz_reader on what a reader session made: the index of an accepted block, the
// state after Esc, and the cells below the screen.

#include "document/document_block.h"
#include "document/document_index.h"
#include "platform/fake/fake_platform.h"

namespace tessel::fuzz {

// The index of a block that the block check accepted, against the format's own steps. The
// permissions start from the two setting values.
void check_index(const DocumentBlock& block, const DocumentIndex& index, bool printer_setting,
                 bool file_setting);
// The state a session must leave behind once Esc has ended it.
void check_exit(FakePlatform& fake, int rows, int exit_code);
// Cells below the last screen row are never written.
void check_outside_screen(FakePlatform& fake, int rows);

} // namespace tessel::fuzz
