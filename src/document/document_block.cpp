// The block, the settings record and the volume area that this program's file carries. As linked,
// the reader carries a short placeholder book; `tessel` writes the real book into a copy of the
// file.

#include "document/document_block.h"
#include "common/code_pages.h"
#include "document/block_markers.h"
#include "document/volume_area.h"

namespace tessel {

namespace {

constexpr char placeholder_text[] = "#Tessel\r"
                                    "This reader carries no book yet.\r"
                                    "Make one with:  tessel bind SOURCE -o BOOK\r";

consteval DocumentBlock make_placeholder_block() {
    DocumentBlock block{};
    constexpr int length = sizeof(placeholder_text) - 1;
    block.stored_length[0] = static_cast<uint8_t>((length + 1) & 0xFF);
    block.stored_length[1] = static_cast<uint8_t>((length + 1) >> 8);
    for (int i = 0; i < 6; ++i) {
        block.image_marker[i] = image_marker_bytes[i];
    }
    for (int i = 0; i < text_area_size; ++i) {
        block.text_area[i] = i < length ? static_cast<uint8_t>(placeholder_text[i]) : ' ';
    }
    block.bar_default = 0x70;
    block.normal_default = 0x9F;
    block.highlight_default = 0x9E;
    return block;
}

constexpr char delivered_address_line[] = "Tessel Books, 25 Row Street, Cellton";
static_assert(sizeof(delivered_address_line) - 1 == 36);

consteval SettingsRecord make_delivered_settings() {
    SettingsRecord record{};
    for (int i = 0; i < 8; ++i) {
        record.marker[i] = settings_marker_bytes[i];
    }
    const uint8_t start_values[setting_byte_count] = {0, 0, 0, 1, 1, 0, 0, 0};
    for (int i = 0; i < setting_byte_count; ++i) {
        record.setting_bytes[i] = start_values[i];
    }
    constexpr int length = sizeof(delivered_address_line) - 1;
    record.address_line_length = length;
    for (int i = 0; i < address_line_capacity; ++i) {
        record.address_line[i] = i < length ? static_cast<uint8_t>(delivered_address_line[i]) : ' ';
    }
    record.code_page[0] = default_code_page_number & 0xFF;
    record.code_page[1] = default_code_page_number >> 8;
    return record;
}

} // namespace

DocumentBlock document_block = make_placeholder_block();
extern const SettingsRecord settings_record;
const SettingsRecord settings_record = make_delivered_settings();
#ifdef TESSEL_SPLIT_VOLUME_AREA
// The volume bytes in the zero-initialised data, and their header in the initialised data: the
// marker, a count of 0, where the bytes lie as linked (the linker writes it), and 0 for a
// segment as linked. The header is written by the assembler so that the linker can put the
// distance from its field to the volume bytes into the file.
#define TESSEL_TEXT_OF(...) #__VA_ARGS__
#define TESSEL_TEXT(...) TESSEL_TEXT_OF(__VA_ARGS__)
#define TESSEL_VOLUME_HEADER_BYTES                                                                 \
    ".balign 4\n"                                                                                  \
    "tessel_volume_header:\n"                                                                      \
    ".byte " TESSEL_TEXT(TESSEL_VOLUME_HEADER_MARKER) "\n"                                         \
                                                      ".byte 0, 0, 0, 0\n"                         \
                                                      ".4byte tessel_volume_bytes - .\n"           \
                                                      ".4byte 0\n"
#ifdef _WIN32
// A Windows program: the volume bytes are a section of their own with no bytes in the file
// (uninitialised data, which the loader fills with zeros), which `tessel` gives raw data over
// the volumes it writes.
extern "C" {
extern uint8_t tessel_volume_bytes[volume_bytes_size];
extern const VolumeHeader tessel_volume_header;
}
#define TESSEL_VOLUME_BYTES_SPACE ".space " TESSEL_TEXT(TESSEL_VOLUME_BYTES_SIZE) "\n"
asm(".section .volumes,\"bw\"\n"
    ".balign 16\n"
    ".globl tessel_volume_bytes\n"
    "tessel_volume_bytes:\n" TESSEL_VOLUME_BYTES_SPACE ".section .data$tessel_volume_header,\"w\"\n"
    ".globl tessel_volume_header\n" TESSEL_VOLUME_HEADER_BYTES ".text\n");
#undef TESSEL_VOLUME_BYTES_SPACE
#else
extern "C" {
__attribute__((visibility("hidden"))) uint8_t tessel_volume_bytes[volume_bytes_size];
__attribute__((visibility("hidden"))) extern const VolumeHeader tessel_volume_header;
}
asm(".pushsection .data.tessel_volume_header,\"aw\"\n"
    ".globl tessel_volume_header\n"
    ".hidden tessel_volume_header\n" TESSEL_VOLUME_HEADER_BYTES ".popsection\n");
#endif
#undef TESSEL_VOLUME_HEADER_BYTES
#undef TESSEL_TEXT
#undef TESSEL_TEXT_OF
#else
// No volumes after the first: the marker, a count of 0 and zeros.
extern const VolumeArea volume_area;
const VolumeArea volume_area = {
    {volume_marker_bytes[0], volume_marker_bytes[1], volume_marker_bytes[2], volume_marker_bytes[3],
     volume_marker_bytes[4], volume_marker_bytes[5], volume_marker_bytes[6],
     volume_marker_bytes[7]},
    0,
    {},
};
#endif

// The compiler must not fold the delivered values into the code: the file may have been
// rewritten since it was linked. The empty asm hides where the pointer leads.
template <typename T> static const T& as_stored(const T& object) {
    const T* address = &object;
    asm volatile("" : "+r"(address));
    return *address;
}

const DocumentBlock& carried_document_block() {
    return as_stored(document_block);
}
const SettingsRecord& carried_settings_record() {
    return as_stored(settings_record);
}
CarriedVolumes carried_volumes() {
#ifdef TESSEL_SPLIT_VOLUME_AREA
    const uint8_t* bytes = tessel_volume_bytes;
    asm volatile("" : "+r"(bytes));
    return {as_stored(tessel_volume_header).more_volumes, bytes};
#else
    return volumes_of(as_stored(volume_area));
#endif
}

} // namespace tessel
