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

} // namespace tessel
