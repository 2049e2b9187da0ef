#include "platform/pc/vga_text_screen.h"

#include "platform/pc/port_io.h"

namespace tessel::pc {

namespace {

// The BIOS data area: the port of the CRT controller its adapter answers on (3B4h for a
// monochrome adapter, 3D4h for a colour one).
constexpr uintptr_t crtc_port_address = 0x463;
constexpr uint16_t monochrome_crtc_port = 0x3B4;
constexpr uint16_t colour_crtc_port = 0x3D4;
constexpr uintptr_t monochrome_buffer = 0xB0000;
constexpr uintptr_t colour_buffer = 0xB8000;

// The registers of the CRT controller that the reader sets.
constexpr uint8_t maximum_scan_line_register = 0x09;
constexpr uint8_t cursor_start_register = 0x0A;
constexpr uint8_t cursor_end_register = 0x0B;
constexpr uint8_t cursor_place_high_register = 0x0E;
constexpr uint8_t cursor_place_low_register = 0x0F;
constexpr uint8_t cursor_disabled = 0x20;

// The attribute controller: index and data written to one port, read back from the next; its
// mode register's bit 3 makes attribute bit 7 blink. Bit 5 of the index keeps the screen on.
constexpr uint16_t attribute_controller_port = 0x3C0;
constexpr uint16_t attribute_controller_read_port = 0x3C1;
constexpr uint8_t attribute_mode_register = 0x10;
constexpr uint8_t palette_address_source = 0x20;
constexpr uint8_t blink_enable = 0x08;

bool adapter_is_monochrome() {
    return at_physical_address<const volatile uint16_t>(crtc_port_address) == monochrome_crtc_port;
}

ScreenBuffer& buffer_at(bool monochrome) {
    return at_physical_address<ScreenBuffer>(monochrome ? monochrome_buffer : colour_buffer);
}

} // namespace

VgaTextScreen::VgaTextScreen(PcSpeaker& bell)
    : bell_(bell), monochrome_(adapter_is_monochrome()),
      crtc_port_(monochrome_ ? monochrome_crtc_port : colour_crtc_port),
      input_status_port_(static_cast<uint16_t>(crtc_port_ + 6)), buffer_(buffer_at(monochrome_)),
      window_(buffer_, rows_, column_, row_) {
    for (int row = 1; row <= rows_; ++row) {
        window_.blank_row(row);
    }
    place_hardware_cursor();
}

void VgaTextScreen::set_window(uint8_t top_row, uint8_t bottom_row) {
    window_.set_window(top_row, bottom_row);
    place_hardware_cursor();
}

void VgaTextScreen::go_to(uint8_t column, uint8_t row) {
    window_.go_to(column, row);
    place_hardware_cursor();
}

void VgaTextScreen::write_text(const ShortString& text) {
    window_.write_text(text, [this] { bell_.ring(); });
    place_hardware_cursor();
}

// The shape comes in the lines of an 8-line colour cell (14 on a monochrome one) and is
// scaled to the cell of the font in use.
void VgaTextScreen::set_cursor_shape(uint8_t start_line, uint8_t end_line) {
    if (start_line == 0 && end_line == 0) {
        write_crtc(cursor_start_register, cursor_disabled);
        return;
    }
    const int lines = cell_lines();
    const int given_lines = monochrome_ ? 14 : 8;
    const auto scaled = [&](uint8_t line) {
        const int at = line * lines / given_lines;
        return static_cast<uint8_t>(at < lines ? at : lines - 1);
    };
    write_crtc(cursor_start_register, scaled(start_line));
    write_crtc(cursor_end_register, scaled(end_line));
}

int VgaTextScreen::cell_lines() {
    return (read_crtc(maximum_scan_line_register) & 0x1F) + 1;
}

void VgaTextScreen::set_bright_background(bool on) {
    read_port(input_status_port_); // the controller now takes an index
    write_port(attribute_controller_port, attribute_mode_register | palette_address_source);
    const uint8_t mode = read_port(attribute_controller_read_port);
    write_port(attribute_controller_port,
               static_cast<uint8_t>(on ? mode & ~blink_enable : mode | blink_enable));
    write_port(attribute_controller_port, palette_address_source);
}

void VgaTextScreen::place_hardware_cursor() {
    const unsigned place = (row_ - 1u) * screen_columns + (column_ - 1u);
    write_crtc(cursor_place_high_register, static_cast<uint8_t>(place >> 8));
    write_crtc(cursor_place_low_register, static_cast<uint8_t>(place & 0xFF));
}

void VgaTextScreen::write_crtc(uint8_t index, uint8_t value) {
    write_port(crtc_port_, index);
    write_port(static_cast<uint16_t>(crtc_port_ + 1), value);
}

uint8_t VgaTextScreen::read_crtc(uint8_t index) {
    write_port(crtc_port_, index);
    return read_port(static_cast<uint16_t>(crtc_port_ + 1));
}

} // namespace tessel::pc
