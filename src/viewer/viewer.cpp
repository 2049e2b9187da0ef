#include "viewer/viewer.h"

#include "document/document_index.h"
#include "screen/colour_schemes.h"
#include "screen/screen_layer.h"
#include "viewer/command_bar.h"
#include "viewer/key_loop.h"
#include "viewer/page_view.h"
#include "viewer/volumes.h"

namespace tessel {

namespace {

void take_setting_bytes(ViewerState& v, const SettingsRecord& settings) {
    const uint8_t* bytes = settings.setting_bytes;
    v.print_to_printer_allowed = bytes[print_to_printer_allowed_byte] != 0;
    v.print_to_file_allowed = bytes[print_to_file_allowed_byte] != 0;
    v.output_error_flag = bytes[output_error_flag_byte] != 0;
    v.send_epson_codes = bytes[send_epson_codes_byte] != 0;
    v.send_style_characters_to_file = bytes[send_style_characters_to_file_byte] != 0;
    v.screen_only = bytes[screen_only_byte] != 0;
    v.code_page = &code_page_or_437(code_page_number_of(settings));
}

uint8_t choose_video_class(ViewerState& v) {
    if (!is_colour_screen(v)) {
        return 1;
    }
    return ega_vga_present(v) ? 3 : 2;
}

} // namespace

int run_viewer(Platform& platform, const DocumentBlock& block, const SettingsRecord& settings) {
    return run_viewer(platform, block, settings, nullptr, VolumeTable{});
}

int run_viewer(Platform& platform, const DocumentBlock& block, const SettingsRecord& settings,
               const CarriedVolumes* area, const VolumeTable& volumes) {
    ViewerState v(platform);
    if (area != nullptr) {
        v.volume_area = *area;
        v.volumes = volumes;
    }
    set_up_screen(platform, v.screen);
    set_up_cursor(v.screen);

    v.block = &block;
    v.settings = &settings;
    v.find_text.clear();
    v.saved_attribute = platform.console.text_attribute();
    if (current_video_mode(v) > 7) {
        platform.console.set_text_mode_3();
    }
    v.screen_rows = platform.console.text_rows();
    v.video_class = choose_video_class(v);
    bright_background_on(v, v.video_class);
    if (is_colour_screen(v)) {
        v.colours = ColourTriple{block.normal_default, block.highlight_default, block.bar_default};
    } else {
        v.colours = ColourTriple{0x07, 0x0E, 0x70};
    }
    if (!take_command_line_option(v)) {
        return 0;
    }
    cursor_off(v);
    v.page_length = 66;
    v.insert_mode = true;
    take_setting_bytes(v, settings);
    build_index(block, v);
    v.book_text_start = v.text_start;
    v.book_pick_count = v.pick_count;
    v.text_position = v.text_start;
    if (v.text_start > 1 || has_volumes(v)) {
        draw_title_row(v);
    }
    draw_command_bar(v);
    v.bottom_line = 0;
    draw_page(v);
    return key_loop(v);
}

} // namespace tessel
