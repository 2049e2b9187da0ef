#pragma once
// The volumes of a book: found and checked once at start-up, before anything is drawn, and
// then read in place. Volume 1 is the document block; volumes 2..N stand in the volume area.

#include "document/document_block.h"
#include "document/document_index.h"
#include "document/volume_area.h"
#include "platform/volume_pages.h"

#include <cstdint>

namespace tessel {

struct VolumeTable {
    uint8_t count = 1;
    // Where volume k's stored length stands in the area's volume bytes, for k = 2..count.
    uint32_t start[most_volumes + 1] = {};
    // Where the last volume ends in the area's volume bytes.
    uint32_t end = 0;
};

// Why a book's volumes cannot be shown, or `none`.
enum class VolumeFault {
    none,
    too_many_volumes,       // a count above 63 volumes after the first
    past_area_end,          // a volume's stored length runs past the end of the area
    document_fault,         // a volume breaks a limit of the document format
    link_to_missing_volume, // a link leads into a volume the book does not have
};

struct VolumeCheck {
    VolumeFault fault = VolumeFault::none;
    uint32_t volume = 0;                       // the volume at fault
    BlockFault block_fault = BlockFault::none; // for `document_fault`
    uint32_t lines = 0;                        // for `document_fault`: its lines
    uint32_t count = 0;                        // for `too_many_volumes`: the count it names
};

// Checks volumes 2..N of the area and fills `table`; volume 1 is checked by
// `check_document_block`. With more than one volume, every link of every volume must lead
// into a volume the book has. Each of volumes 2..N is read once and then left to `pages`,
// when given, with all read before it: a machine that maps more of the file than was read
// when a page is read may have mapped pages of the volumes already left again.
VolumeCheck check_volumes(const DocumentBlock& block, const CarriedVolumes& area,
                          VolumeTable& table, VolumePages* pages = nullptr);
// A one-line description of the fault for the reader's error message.
const char* describe_volume_fault(VolumeFault fault);

// Volume `volume` (1..count) of a book whose table `check_volumes` filled.
DocumentText volume_text(const DocumentBlock& block, const CarriedVolumes& area,
                         const VolumeTable& table, uint32_t volume);

} // namespace tessel
