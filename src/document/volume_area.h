#pragma once
// The volume area: where a book keeps its volumes after the first. Volume 1 is the document
// block itself; volumes 2..N stand one after another in the area's volume bytes, each as a
// stored length (one more than its number of characters, low byte first) followed by its
// characters. A book of one volume has a count of 0 and volume bytes of zeros.
//
// The reader carries the area in one of two forms, chosen when it is built:
// - whole, in its initialised data beside the document block (`VolumeArea`), for program files
//   whose loader `tessel` does not change;
// - split (`VolumeHeader`): a small header in the initialised data and the volume bytes in the
//   zero-initialised data, which costs the file nothing (ELF programs, the PC's too, and Windows
//   programs, whose volume bytes are a section of their own). `tessel` makes the file's image of
//   the writable segment (of the volume section) reach over the volume bytes it writes, so a
//   book of one volume is as large as a reader without volumes.

#include "document/document_format.h"

#include <cstdint>

namespace tessel {

constexpr int most_volumes = 64;
// A volume in the area: its two length bytes and at most 49,999 characters.
constexpr int most_volume_record_bytes = 2 + most_document_characters;
// Room for volumes 2..64 at their largest.
constexpr int volume_bytes_size = (most_volumes - 1) * most_volume_record_bytes;
// The same number for the assembler, where the reader's file defines the volume bytes itself.
#define TESSEL_VOLUME_BYTES_SIZE 3150063
static_assert(volume_bytes_size == TESSEL_VOLUME_BYTES_SIZE);

struct VolumeArea {
    uint8_t marker[8];    // 08h "VOLUMES"
    uint8_t more_volumes; // the number of volumes after the first, 0..63
    uint8_t volume_bytes[volume_bytes_size];
};
static_assert(sizeof(VolumeArea) == 3150072);

constexpr int more_volumes_offset = 8;
constexpr int volume_bytes_offset = 9;

struct VolumeHeader {
    uint8_t marker[8];    // 08h "VOLHEAD"
    uint8_t more_volumes; // the number of volumes after the first, 0..63
    uint8_t unused[3];
    // Where the volume bytes start, in bytes from this field's own first byte, as linked.
    uint8_t bytes_from_here[4];
    // The file size of the writable segment before `tessel` made it reach over the volume
    // bytes; 0 while it is as linked.
    uint8_t linked_segment_size[4];
};
static_assert(sizeof(VolumeHeader) == 20);

constexpr int bytes_from_here_offset = 12;
constexpr int linked_segment_size_offset = 16;

// The volumes as the reader reads them, in either form.
struct CarriedVolumes {
    uint8_t more_volumes = 0;
    const uint8_t* volume_bytes = nullptr; // `volume_bytes_size` bytes
};

inline CarriedVolumes volumes_of(const VolumeArea& area) {
    return {area.more_volumes, area.volume_bytes};
}

// The volumes this program's file carries, read through `carried_volumes` for the same reason
// as the block.
CarriedVolumes carried_volumes();

} // namespace tessel
