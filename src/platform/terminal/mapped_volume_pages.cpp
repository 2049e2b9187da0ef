#include "platform/terminal/mapped_volume_pages.h"

#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace tessel {

void MappedVolumePages::leave(const uint8_t* begin, uint32_t size) {
    const long page_size = sysconf(_SC_PAGESIZE);
    if (page_size <= 0 || size == 0) {
        return;
    }
    const auto page = static_cast<uintptr_t>(page_size);
    const uintptr_t first = (reinterpret_cast<uintptr_t>(begin) + page - 1) / page * page;
    const uintptr_t end = (reinterpret_cast<uintptr_t>(begin) + size) / page * page;
    if (end > first) {
        // A failure only leaves the pages where they are.
        madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
    }
}

} // namespace tessel
