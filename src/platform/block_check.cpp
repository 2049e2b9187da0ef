#include "platform/block_check.h"

#include "document/document_index.h"

#include <cstdio>

namespace tessel {

bool block_can_be_shown(const DocumentBlock& block, const char* name) {
    uint32_t lines = 0;
    const BlockFault fault = check_document_block(block, lines);
    if (fault == BlockFault::none) {
        return true;
    }
    std::fprintf(stderr, "%s: this book cannot be shown: %s", name, describe_block_fault(fault));
    if (fault == BlockFault::too_many_lines) {
        std::fprintf(stderr, " (it has %u lines)\n", static_cast<unsigned>(lines));
    } else {
        std::fprintf(stderr, " (it is %u)\n", static_cast<unsigned>(stored_length_of(block)));
    }
    return false;
}

bool volumes_can_be_shown(const DocumentBlock& block, const CarriedVolumes& area,
                          VolumeTable& table, VolumePages* pages, const char* name) {
    const VolumeCheck check = check_volumes(block, area, table, pages);
    if (check.fault == VolumeFault::none) {
        return true;
    }
    std::fprintf(stderr, "%s: this book cannot be shown: ", name);
    switch (check.fault) {
    case VolumeFault::too_many_volumes:
        std::fprintf(stderr, "%s (it names %u)\n", describe_volume_fault(check.fault),
                     static_cast<unsigned>(check.count));
        break;
    case VolumeFault::document_fault:
        std::fprintf(stderr, "volume %u: %s", static_cast<unsigned>(check.volume),
                     describe_block_fault(check.block_fault));
        if (check.block_fault == BlockFault::too_many_lines) {
            std::fprintf(stderr, " (it has %u lines)", static_cast<unsigned>(check.lines));
        }
        std::fprintf(stderr, "\n");
        break;
    default:
        std::fprintf(stderr, "volume %u: %s\n", static_cast<unsigned>(check.volume),
                     describe_volume_fault(check.fault));
        break;
    }
    return false;
}

} // namespace tessel
