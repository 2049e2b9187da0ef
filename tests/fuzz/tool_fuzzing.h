#pragma once
// What the fuzz targets of the authoring tool share: inputs grown to a length, and the check of
// every document the tool makes, that the reader's own block check accepts it and counts its
// lines as the tool does.

#include "book/document_limits.h"
#include "document/document_block.h"
#include "document/document_index.h"
#include "harness.h"
#include "support/file_access.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace tessel::fuzz {

// `unit` repeated (the last time cut) up to `length` bytes.
inline Bytes repeated(const uint8_t* unit, size_t size, size_t length) {
    Bytes bytes;
    bytes.reserve(length);
    while (size > 0 && bytes.size() < length) {
        bytes.insert(bytes.end(), unit, unit + std::min(size, length - bytes.size()));
    }
    return bytes;
}

// The reader's block check on a block carrying `document`; `refused` names the finding.
inline void check_reader_accepts(const Bytes& document, const char* refused) {
    auto block = std::make_unique<DocumentBlock>();
    const auto length = static_cast<uint16_t>(document.size() + 1);
    block->stored_length[0] = static_cast<uint8_t>(length & 0xFF);
    block->stored_length[1] = static_cast<uint8_t>(length >> 8);
    std::memset(block->text_area, ' ', sizeof block->text_area);
    std::memcpy(block->text_area, document.data(), document.size());
    uint32_t lines = 0;
    check(check_document_block(*block, lines) == BlockFault::none, refused);
    check(lines == count_document_lines(document), "the tool and the reader count lines apart");
}

} // namespace tessel::fuzz
