// Fuzz target: the `tessel` source compiler and the source writer of `tessel extract`.
//
// Input: byte 0 chooses what the rest is.
//   bit 0 clear: the rest is a source text. With bit 1 set, byte 1 gives a length and the
//     source after it is repeated up to that length, so that a short input reaches the limit
//     of 6,998 lines (256 * (byte % 32 + 1) bytes, at most 8 KB) or, more rarely since such
//     sources are slow to compile, of 49,999 bytes (52,000 bytes for a byte of 240 or more).
//     When the source compiles without errors, the document must keep every limit of a book,
//     the reader's block check must accept it, and the source written back from the book
//     must compile to the same document and settings.
//   bit 0 set: the rest is a book's document and settings, as `tessel extract` finds them:
//     bit 1 the book has a settings record; bits 2..3 the stored permission (0 none,
//     1 printer, 2 file); bit 4 Epson codes; bit 5 style characters to file; bytes 1..3 the
//     colours (bar, normal, highlight); byte 4 the address line's length (% 44) and then its
//     bytes, and with a settings record the book's code page (byte 4 / 44, the page of auto's
//     order, 437 first); the document after them, repeated up to 8,000 bytes with bit 6 set and up
//     to 49,999 bytes with bits 6 and 7 set. For a document within the limits of a book, the source
//     written from it must compile without errors to the same bytes and settings.

#include "book/document_limits.h"
#include "book/marker_check.h"
#include "common/code_pages.h"
#include "document/document_block.h"
#include "document/document_index.h"
#include "harness.h"
#include "source/book_compiler.h"
#include "source/source_writer.h"
#include "tool_fuzzing.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

namespace tessel::fuzz {

namespace {

// The settings a book bound from the written source has: with a settings record, exactly the
// original ones (`@print-setting` carries stored bytes the header line does not say); without
// one, a header line's first character sets the permission, and only the colours and the
// permission are written.
bool same_settings(const Bytes& document, const BookSettings& original, const BookSettings& again,
                   bool with_record) {
    BookSettings expected = original;
    const size_t text_start = text_start_of(document);
    if (!with_record && has_header_line(document) && document[text_start - 1] == 13) {
        expected.permission = document[0] == 'p'   ? PrintPermission::printer
                              : document[0] == 'f' ? PrintPermission::file
                                                   : PrintPermission::none;
    }
    if (!(expected.colours == again.colours) || expected.permission != again.permission) {
        return false;
    }
    return !with_record ||
           (expected.epson_codes == again.epson_codes &&
            expected.style_characters == again.style_characters &&
            expected.address == again.address && expected.code_page == again.code_page);
}

// The source written from a book must compile, without errors, to the same book.
void check_round_trip(const Bytes& document, const BookSettings& settings, bool with_record) {
    const std::string written = write_source(document, settings, with_record);
    Diagnostics diagnostics;
    const CompiledBook again = compile_source(Bytes(written.begin(), written.end()), diagnostics);
    const char* fault = diagnostics.has_errors()     ? "the written source does not compile"
                        : again.document != document ? "the written source compiles to "
                                                       "another document"
                        : !same_settings(document, settings, again.settings, with_record)
                            ? "the written source compiles to other settings"
                            : nullptr;
    if (fault != nullptr) {
        std::cerr << "--- written source ---\n" << written << "--- end ---\n";
        diagnostics.print(std::cerr, "written-source");
        fail(fault);
    }
}

void fuzz_source(uint8_t choice, const uint8_t* data, size_t size) {
    Bytes source(data, data + size);
    if ((choice & 2) != 0 && size > 0) {
        const size_t length = data[0] >= 240 ? 52000 : 256 * (data[0] % 32 + 1u);
        source = repeated(data + 1, size - 1, length);
    }
    Diagnostics diagnostics;
    const CompiledBook book = compile_source(source, diagnostics);
    if (diagnostics.has_errors()) {
        return;
    }
    const Bytes& document = book.document;
    check(!document.empty(), "an empty document compiled without error");
    check(document.size() <= static_cast<size_t>(most_document_characters),
          "a document above 49,999 bytes compiled without error");
    check(!document_limit_fault(document).has_value(),
          "a document outside the limits compiled without error");
    check(book.origins.size() == document.size(), "not one origin for every document byte");
    check_reader_accepts(document, "the reader refuses the block of a compiled document");
    check_round_trip(document, book.settings, true);
}

void fuzz_book(uint8_t choice, const uint8_t* data, size_t size) {
    if (size < 4) {
        return;
    }
    const bool with_record = (choice & 2) != 0;
    BookSettings settings;
    const int permission = (choice >> 2) & 3;
    settings.permission = permission == 1   ? PrintPermission::printer
                          : permission == 2 ? PrintPermission::file
                                            : PrintPermission::none;
    settings.epson_codes = (choice & 0x10) != 0;
    settings.style_characters = (choice & 0x20) != 0;
    settings.colours = ColourDefaults{data[0], data[1], data[2]};
    const size_t address_length = std::min<size_t>(data[3] % (address_line_capacity + 1), size - 4);
    const uint8_t* address = data + 4;
    if (with_record) {
        settings.address = Bytes(address, address + address_length);
        settings.code_page =
            code_page_at(data[3] / (address_line_capacity + 1) % code_page_count()).number;
    } else {
        settings.permission = PrintPermission::none;
        settings.epson_codes = true;
        settings.style_characters = true;
    }
    const uint8_t* text = address + address_length;
    const size_t text_size = std::min<size_t>(size - 4 - address_length, most_document_characters);
    const size_t tiled_length = (choice & 0x80) != 0 ? most_document_characters : 8000;
    const Bytes document = (choice & 0x40) != 0 ? repeated(text, text_size, tiled_length)
                                                : Bytes(text, text + text_size);
    if (document_limit_fault(document)) {
        return;
    }
    // An address line that makes a marker would make a book the tool cannot find its parts
    // in again: no such book is ever written.
    if (with_record && marker_in_address_line(*settings.address)) {
        return;
    }
    check_round_trip(document, settings, with_record);
}

} // namespace

} // namespace tessel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    if ((data[0] & 1) == 0) {
        tessel::fuzz::fuzz_source(data[0], data + 1, size - 1);
    } else {
        tessel::fuzz::fuzz_book(data[0], data + 1, size - 1);
    }
    return 0;
}
