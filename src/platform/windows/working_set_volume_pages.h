#pragma once
// The volumes' pages on Windows: the volume area lies in the program file's read-only data, so
// a page of it taken out of the process's working set comes back unchanged from the file when
// it is read again.

#include "platform/volume_pages.h"

namespace tessel {

class WorkingSetVolumePages : public VolumePages {
  public:
    // Takes every whole page inside the bytes out of the working set; the pages at either end,
    // which may hold other data, are kept.
    void leave(const uint8_t* begin, uint32_t size) override;
};

} // namespace tessel
