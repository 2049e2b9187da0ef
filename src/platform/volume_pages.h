#pragma once
// The memory of the volumes the viewer is not reading: a machine whose program file is mapped
// into memory may give back the pages of a volume once it has been read, and they come back
// from the file when the volume is read again. A book of many volumes then takes the memory
// of the one shown, not of all it has read.

#include <cstdint>

namespace tessel {

class VolumePages {
  public:
    virtual ~VolumePages() = default;
    // The `size` bytes at `begin` (never written) are not needed until they are read again.
    virtual void leave(const uint8_t* begin, uint32_t size) = 0;
};

} // namespace tessel
