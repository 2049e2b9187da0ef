#pragma once
// The volume area: where a book keeps its volumes after the first, in the reader's
// initialised data beside the document block. Volume 1 is the document block itself; volumes
// 2..N stand one after another in the area, each as a stored length (one more than its number
// of characters, low byte first) followed by its characters. A book of one volume has a count
// of 0 and an area of zeros.

#include "document/document_format.h"

#include <cstdint>

namespace tessel {

constexpr int most_volumes = 64;
// A volume in the area: its two length bytes and at most 49,999 characters.
constexpr int most_volume_record_bytes = 2 + most_document_characters;
// Room for volumes 2..64 at their largest.
constexpr int volume_bytes_size = (most_volumes - 1) * most_volume_record_bytes;

struct VolumeArea {
    uint8_t marker[8];    // 08h "VOLUMES"
    uint8_t more_volumes; // the number of volumes after the first, 0..63
    uint8_t volume_bytes[volume_bytes_size];
};
static_assert(sizeof(VolumeArea) == 3150072);

constexpr int more_volumes_offset = 8;
constexpr int volume_bytes_offset = 9;

// The area this program's file carries, read through `carried_volume_area` for the same
// reason as the block.
extern const VolumeArea volume_area;
const VolumeArea& carried_volume_area();

} // namespace tessel
