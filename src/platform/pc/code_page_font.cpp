#include "platform/pc/code_page_font.h"

#include "platform/pc/pc_font_glyphs.h"
#include "platform/pc/port_io.h"

#include <cstdint>

namespace tessel::pc {

namespace {

// The sequencer and the graphics controller: an index written to one port, its register
// read and written at the next.
constexpr uint16_t sequencer_port = 0x3C4;
constexpr uint16_t graphics_port = 0x3CE;
constexpr uint8_t sequencer_reset = 0x00;
constexpr uint8_t sequencer_map_mask = 0x02;
constexpr uint8_t sequencer_character_map = 0x03;
constexpr uint8_t sequencer_memory_mode = 0x04;
constexpr uint8_t graphics_read_map = 0x04;
constexpr uint8_t graphics_mode = 0x05;
constexpr uint8_t graphics_miscellaneous = 0x06;

// The font is in memory plane 2, a glyph every 32 bytes; with the plane on its own at
// A0000h the processor reads and writes it directly.
constexpr uintptr_t font_plane_address = 0xA0000;
constexpr int glyph_stride = 32;
constexpr int glyph_lines = 16;

uint8_t read_register(uint16_t port, uint8_t index) {
    write_port(port, index);
    return read_port(static_cast<uint16_t>(port + 1));
}

void write_register(uint16_t port, uint8_t index, uint8_t value) {
    write_port(port, index);
    write_port(static_cast<uint16_t>(port + 1), value);
}

// The registers that give the processor plane 2 alone, and back the text screen's own.
struct PlaneAccess {
    uint8_t map_mask;
    uint8_t memory_mode;
    uint8_t read_map;
    uint8_t mode;
    uint8_t miscellaneous;
};

void set_plane_access(const PlaneAccess& access) {
    write_register(sequencer_port, sequencer_reset, 0x01); // a synchronous reset while set
    write_register(sequencer_port, sequencer_map_mask, access.map_mask);
    write_register(sequencer_port, sequencer_memory_mode, access.memory_mode);
    write_register(sequencer_port, sequencer_reset, 0x03);
    write_register(graphics_port, graphics_read_map, access.read_map);
    write_register(graphics_port, graphics_mode, access.mode);
    write_register(graphics_port, graphics_miscellaneous, access.miscellaneous);
}

// The byte whose code page 437 glyph is exactly `code_point`, or -1.
int byte_in_437(char32_t code_point) {
    const int byte = byte_of_glyph(code_point, code_page_437());
    return byte >= 0 && glyph_of(static_cast<uint8_t>(byte)) == code_point ? byte : -1;
}

// A colour adapter showing cells of 16 lines from the first font in plane 2.
bool screen_takes_the_font(VgaTextScreen& screen) {
    return screen.is_colour_screen() && screen.cell_lines() == glyph_lines &&
           read_register(sequencer_port, sequencer_character_map) == 0;
}

} // namespace

const uint8_t* carried_glyph(char32_t code_point) {
    int low = 0;
    int high = generated::font_glyph_count;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (generated::font_code_points[middle] < code_point) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low < generated::font_glyph_count && generated::font_code_points[low] == code_point
               ? generated::font_glyphs[low]
               : nullptr;
}

void load_code_page_font(const CodePage& page, VgaTextScreen& screen) {
    if (&page == &code_page_437() || !screen_takes_the_font(screen)) {
        return;
    }
    const PlaneAccess text{read_register(sequencer_port, sequencer_map_mask),
                           read_register(sequencer_port, sequencer_memory_mode),
                           read_register(graphics_port, graphics_read_map),
                           read_register(graphics_port, graphics_mode),
                           read_register(graphics_port, graphics_miscellaneous)};
    // Plane 2 alone, no odd/even addressing, at A0000h.
    set_plane_access({0x04, 0x06, 0x02, 0x00, 0x04});
    volatile uint8_t* font = &at_physical_address<volatile uint8_t>(font_plane_address);
    // The adapter's own glyphs first: a character of code page 437 that the page holds at
    // another byte (850's ¢, § and ¶) is copied from them.
    uint8_t adapter_glyphs[256][glyph_lines];
    for (int byte = 0; byte < 256; ++byte) {
        for (int line = 0; line < glyph_lines; ++line) {
            adapter_glyphs[byte][line] = font[byte * glyph_stride + line];
        }
    }
    for (int byte = 128; byte < 256; ++byte) {
        const auto at = static_cast<uint8_t>(byte);
        const char32_t code_point = glyph_of(at, page);
        if (!page_defines(at, page) || code_point == glyph_of(at)) {
            continue;
        }
        const int in_437 = byte_in_437(code_point);
        const uint8_t* glyph = in_437 >= 0 ? adapter_glyphs[in_437] : carried_glyph(code_point);
        if (glyph == nullptr) {
            continue;
        }
        for (int line = 0; line < glyph_lines; ++line) {
            font[byte * glyph_stride + line] = glyph[line];
        }
    }
    set_plane_access(text);
}

} // namespace tessel::pc
