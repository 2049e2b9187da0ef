#pragma once
// The volumes' pages on Linux: the volume area lies in the program file's read-only data, so
// a page of it given back comes back unchanged from the file when it is read again.

#include "platform/volume_pages.h"

namespace tessel {

class MappedVolumePages : public VolumePages {
  public:
    // Gives back every whole page inside the bytes; the pages at either end, which may hold
    // other data, are kept.
    void leave(const uint8_t* begin, uint32_t size) override;
};

} // namespace tessel
