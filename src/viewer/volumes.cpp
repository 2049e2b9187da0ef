#include "viewer/volumes.h"

#include "viewer/page_view.h"

namespace tessel {

bool has_volumes(const ViewerState& v) {
    return v.volumes.count > 1;
}

void select_volume(ViewerState& v, uint8_t volume) {
    if (volume < 1 || volume > v.volumes.count || volume == v.volume ||
        v.volume_area.volume_bytes == nullptr) {
        return;
    }
    if (v.volume == 1) {
        v.book_pick_count = v.pick_count;
    }
    if (v.volume > 1 && v.platform.volume_pages != nullptr) {
        // The volume left is read again only when the viewer comes back to it; the pages of
        // the others that reading it may have brought in are left with it.
        v.platform.volume_pages->leave(v.volume_area.volume_bytes, v.volumes.end);
    }
    const bool to_printer = v.print_to_printer_allowed;
    const bool to_file = v.print_to_file_allowed;
    v.text = volume == 1 ? DocumentText{} : volume_text(*v.block, v.volume_area, v.volumes, volume);
    build_index(volume == 1 ? text_of_block(*v.block) : v.text, v);
    v.print_to_printer_allowed = to_printer;
    v.print_to_file_allowed = to_file;
    v.volume = volume;
}

void show_volume_from_line(ViewerState& v, uint8_t volume, uint16_t line) {
    select_volume(v, volume);
    draw_title_row(v);
    show_page_from_line(v, line);
}

void next_volume(ViewerState& v) {
    if (v.volume < v.volumes.count) {
        show_volume_from_line(v, static_cast<uint8_t>(v.volume + 1), 1);
    }
}

void previous_volume(ViewerState& v) {
    if (v.volume > 1) {
        show_volume_from_line(v, static_cast<uint8_t>(v.volume - 1), 1);
    }
}

} // namespace tessel
