#include "book/book_settings.h"

#include "document/document_block.h"

#include <algorithm>
#include <cstddef>

namespace tessel {

namespace {
constexpr size_t length_at = offsetof(SettingsRecord, address_line_length);
constexpr size_t line_at = offsetof(SettingsRecord, address_line);
} // namespace

PrintPermission permission_of_bytes(uint8_t printer_allowed, uint8_t file_allowed) {
    // Any non-zero byte counts as set, so 1 and 1 gives file.
    if (file_allowed != 0) {
        return PrintPermission::file;
    }
    return printer_allowed != 0 ? PrintPermission::printer : PrintPermission::none;
}

void apply_book_settings(ReaderImage& image, const BookSettings& settings) {
    uint8_t* defaults = image.block() + colour_defaults_offset;
    defaults[0] = settings.colours.bar;
    defaults[1] = settings.colours.normal;
    defaults[2] = settings.colours.highlight;
    if (!image.settings_offset) {
        return;
    }
    uint8_t* bytes = image.settings() + offsetof(SettingsRecord, setting_bytes);
    bytes[print_to_printer_allowed_byte] = settings.permission == PrintPermission::printer;
    bytes[print_to_file_allowed_byte] = settings.permission == PrintPermission::file;
    bytes[send_epson_codes_byte] = settings.epson_codes;
    bytes[send_style_characters_to_file_byte] = settings.style_characters;
    if (settings.address) {
        uint8_t* record = image.settings();
        const size_t length = std::min<size_t>(settings.address->size(), address_line_capacity);
        record[length_at] = static_cast<uint8_t>(length);
        std::fill(record + line_at, record + line_at + address_line_capacity,
                  static_cast<uint8_t>(' '));
        std::copy(settings.address->begin(), settings.address->begin() + length, record + line_at);
    }
    uint8_t* page = image.settings() + offsetof(SettingsRecord, code_page);
    page[0] = static_cast<uint8_t>(settings.code_page & 0xFF);
    page[1] = static_cast<uint8_t>(settings.code_page >> 8);
}

BookSettings read_book_settings(const ReaderImage& image) {
    BookSettings settings;
    const uint8_t* defaults = image.block() + colour_defaults_offset;
    settings.colours = {defaults[0], defaults[1], defaults[2]};
    if (!image.settings_offset) {
        return settings;
    }
    const uint8_t* bytes = image.settings() + offsetof(SettingsRecord, setting_bytes);
    settings.permission = permission_of_bytes(bytes[print_to_printer_allowed_byte],
                                              bytes[print_to_file_allowed_byte]);
    settings.epson_codes = bytes[send_epson_codes_byte] != 0;
    settings.style_characters = bytes[send_style_characters_to_file_byte] != 0;
    const uint8_t* record = image.settings();
    const size_t length = std::min<size_t>(record[length_at], address_line_capacity);
    settings.address = Bytes(record + line_at, record + line_at + length);
    settings.code_page =
        code_page_or_437(code_page_number_of(*reinterpret_cast<const SettingsRecord*>(record)))
            .number;
    return settings;
}

} // namespace tessel
