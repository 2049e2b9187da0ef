#pragma once
// The document block: the one book a reader carries, laid out byte for byte as it stands in
// the program file, and the record of setting bytes and the maker's address line stored
// beside it. `tessel` finds both in a reader's file by their markers and writes new ones.

#include "document/document_format.h"

#include <cstdint>

namespace tessel {

struct DocumentBlock {
    uint8_t stored_length[2]; // one more than the number of document characters, low byte first
    uint8_t image_marker[6];  // 05h "ZZZZZ"
    uint8_t text_area[text_area_size];
    uint8_t bar_default;
    uint8_t normal_default;
    uint8_t highlight_default;
};
static_assert(sizeof(DocumentBlock) == 50011);

constexpr int image_marker_offset = 2;
constexpr int text_area_offset = 8;
constexpr int colour_defaults_offset = 8 + text_area_size;

// The setting bytes, in their stored order.
enum SettingByte : int {
    print_to_printer_allowed_byte = 0,
    print_to_file_allowed_byte = 1,
    output_error_flag_byte = 2,
    send_epson_codes_byte = 3,
    send_style_characters_to_file_byte = 4,
    reserved_setting_byte = 5,
    pick_count_byte = 6,
    screen_only_byte = 7,
};
constexpr int setting_byte_count = 8;
constexpr int address_line_capacity = 43;

struct SettingsRecord {
    uint8_t marker[8]; // 07h "SETTING"
    uint8_t setting_bytes[setting_byte_count];
    uint8_t address_line_length;
    uint8_t address_line[address_line_capacity];
    uint8_t code_page[2]; // the number of the book's code page, low byte first
};
static_assert(sizeof(SettingsRecord) == 62);

constexpr int setting_bytes_offset = 8;
constexpr int address_line_offset = 16;
constexpr int code_page_offset = 60;

// The block and the record as this program's file carries them. The reader reads them
// through `carried_document_block` and `carried_settings_record`, never by their names, so
// that the bytes a patched file holds are the bytes the reader shows.
extern DocumentBlock document_block;
extern const SettingsRecord settings_record;

const DocumentBlock& carried_document_block();
const SettingsRecord& carried_settings_record();

// The stored length as a number.
inline uint16_t stored_length_of(const DocumentBlock& block) {
    return static_cast<uint16_t>(block.stored_length[0] | (block.stored_length[1] << 8));
}

// The number of the code page the book's bytes are written in, as stored.
inline uint16_t code_page_number_of(const SettingsRecord& record) {
    return static_cast<uint16_t>(record.code_page[0] | (record.code_page[1] << 8));
}

} // namespace tessel
