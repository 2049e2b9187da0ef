#pragma once
// The marker bytes by which a reader's file is searched for its document block, its
// settings record and its volume area (whole, or its header). Only the block's own definition and
// `tessel` use them: the reader's code must hold no second copy of any marker.

#include <cstdint>

namespace tessel {

inline constexpr uint8_t image_marker_bytes[6] = {0x05, 'Z', 'Z', 'Z', 'Z', 'Z'};
inline constexpr uint8_t settings_marker_bytes[8] = {0x07, 'S', 'E', 'T', 'T', 'I', 'N', 'G'};
inline constexpr uint8_t volume_marker_bytes[8] = {0x08, 'V', 'O', 'L', 'U', 'M', 'E', 'S'};
// 08h "VOLHEAD", as a list of numbers that the block's definition also gives the assembler.
#define TESSEL_VOLUME_HEADER_MARKER 0x08, 0x56, 0x4F, 0x4C, 0x48, 0x45, 0x41, 0x44
inline constexpr uint8_t volume_header_marker_bytes[8] = {TESSEL_VOLUME_HEADER_MARKER};

} // namespace tessel
