#pragma once
// A book as one web page: the reader's module with the book's block in it, written as base64
// into the page template together with the book's title.

#include "book/reader_image.h"
#include "common/code_pages.h"

#include <optional>
#include <string>

namespace tessel {

// The places of the module's data segments in its file. Nothing when `module` is not a
// WebAssembly module whose sections can be read.
struct ByteRange {
    size_t start;
    size_t size;
    // Where an active segment of memory 0 placed by a constant loads its first byte.
    std::optional<uint32_t> address = std::nullopt;
};
std::optional<std::vector<ByteRange>> data_segments_of_module(const Bytes& module);

// True when `size` bytes from `start` lie inside one data segment, so that the module loads
// them into memory in one piece; otherwise sets `error`.
bool lies_in_one_segment(const std::vector<ByteRange>& segments, size_t start, size_t size,
                         const char* what, std::string& error);

// The memory address at which the module loads the byte at file offset `offset`: the byte
// lies in an active data segment of memory 0 placed by a constant. Nothing otherwise.
std::optional<uint32_t> memory_address_of(const Bytes& module, size_t offset);

// The module with one more active data segment at its data section's end, which writes
// `bytes` to memory from `address` after every other segment. The data count, where the
// module has one, counts it. Nothing when the module's sections cannot be read. Offsets into
// the data section and after it move: this is the last change made to a module.
std::optional<Bytes> module_with_segment(const Bytes& module, uint32_t address, const Bytes& bytes);

// The title of the page: the document's header line as the title row shows it, else "Tessel
// book"; as HTML text, its bytes read in the book's code page.
std::string page_title(const Bytes& document, const CodePage& code_page);

// The page template with the module and the title in place of their markers, each of which it
// must hold exactly once; nothing (and `error`) otherwise.
std::optional<std::string> fill_page(const std::string& page, const Bytes& module,
                                     const std::string& title, std::string& error);

std::string base64_of(const Bytes& bytes);

} // namespace tessel
