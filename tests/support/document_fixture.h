#pragma once
// Document blocks for tests, made from a text with "\r" line ends, and whole reader sessions
// on the fake platform.

#include "document/document_block.h"
#include "platform/fake/fake_platform.h"
#include "viewer/viewer_state.h"

#include <memory>
#include <string>
#include <string_view>

namespace tessel {

// A block holding `text` with the delivered colour defaults.
std::unique_ptr<DocumentBlock> make_block(std::string_view text);
// A block with a stored length of its own, whatever the text.
std::unique_ptr<DocumentBlock> make_block_with_length(std::string_view text, uint16_t length);
// The delivered settings record.
const SettingsRecord& delivered_settings();

// `count` lines "Line 1", "Line 2", ... each ended by a CR.
std::string numbered_lines(int count);

// Runs the reader on `block` until the key script runs out (or Esc ends it). Returns the exit
// code, or -1 when the script ran out first.
int run_session(FakePlatform& fake, const DocumentBlock& block);

// A viewer state over `block` with its index built, as after start-up, for tests of single
// procedures.
struct IndexedViewer {
    IndexedViewer(FakePlatform& fake, const DocumentBlock& block);
    ViewerState state;
};

// The text of a screen row without its trailing blanks.
std::string trimmed_row(const FakePlatform& fake, int row);

} // namespace tessel
