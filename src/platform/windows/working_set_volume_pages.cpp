#include "platform/windows/working_set_volume_pages.h"

#include <cstdint>
#include <windows.h>

namespace tessel {

void WorkingSetVolumePages::leave(const uint8_t* begin, uint32_t size) {
    SYSTEM_INFO system{};
    GetSystemInfo(&system);
    if (system.dwPageSize == 0 || size == 0) {
        return;
    }
    const auto page = static_cast<uintptr_t>(system.dwPageSize);
    const uintptr_t first = (reinterpret_cast<uintptr_t>(begin) + page - 1) / page * page;
    const uintptr_t end = (reinterpret_cast<uintptr_t>(begin) + size) / page * page;
    if (end > first) {
        // Unlocking pages that were never locked takes them out of the working set; the call
        // then reports that they were not locked, which changes nothing here.
        VirtualUnlock(reinterpret_cast<void*>(first), end - first);
    }
}

} // namespace tessel
