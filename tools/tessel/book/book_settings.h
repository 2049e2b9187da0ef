#pragma once
// What a book stores besides its text: the colour defaults after the text area, and in the
// settings record the print permissions, the print defaults, the maker's address line and the
// code page the book is written in.

#include "book/colour_schemes.h"
#include "book/reader_image.h"
#include "common/code_pages.h"

#include <optional>

namespace tessel {

// Who may print the book: nobody, to the printer, or to the printer and to a file.
enum class PrintPermission { none, printer, file };

struct BookSettings {
    ColourDefaults colours = delivered_colours;
    PrintPermission permission = PrintPermission::none; // the stored permission bytes
    bool epson_codes = true;
    bool style_characters = true;
    std::optional<Bytes> address; // nothing: the template's address line stays
    uint16_t code_page = default_code_page_number;
};

// Writes the colours and, when the image has one, the settings record. Bytes that a book does
// not set (output error flag, reserved, pick count, screen only) keep the template's values.
void apply_book_settings(ReaderImage& image, const BookSettings& settings);

// Reads them back; without a settings record only the colours are read. A code page number
// the reader does not know reads as 437, as the reader shows it.
BookSettings read_book_settings(const ReaderImage& image);

// The permission the stored bytes give: file wins over printer.
PrintPermission permission_of_bytes(uint8_t printer_allowed, uint8_t file_allowed);

} // namespace tessel
