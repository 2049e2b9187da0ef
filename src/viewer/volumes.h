#pragma once
// Moving between the volumes of a book.

#include "viewer/viewer_state.h"

#include <cstdint>

namespace tessel {

bool has_volumes(const ViewerState& v);
// Makes `volume` (1..count) the one the index describes, drawing nothing. The printing
// permissions stay the book's.
void select_volume(ViewerState& v, uint8_t volume);
// Shows `volume` from `line`: its title row and that page.
void show_volume_from_line(ViewerState& v, uint8_t volume, uint16_t line);
// The first page of the next and of the previous volume; nothing at the last or the first.
void next_volume(ViewerState& v);
void previous_volume(ViewerState& v);

} // namespace tessel
