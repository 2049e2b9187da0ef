/*
 * Gives the screen back by undoing the bright background, then setting the saved attribute for the
 * console as well as for the blanked cells.
 */
#include "viewer/exit.h"

#include "screen/screen_layer.h"

namespace tessel {

int exit_viewer(ViewerState& v) {
    bright_background_off(v, v.video_class);
    Console& console = v.platform.console;
    console.set_text_attribute(v.saved_attribute);
    for (int row = 1; row <= v.screen_rows; ++row) {
        write_string(v, 1, row, v.saved_attribute, repeat_character(' ', screen_columns));
    }
    console.go_to(1, 1);
    cursor_on(v);
    return 0;
}

} // namespace tessel
