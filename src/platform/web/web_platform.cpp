/*
 * Joins the page's services into one platform record, once the screen has its row count and the
 * host has its address.
 */
#include "platform/web/web_platform.h"

#include "platform/web/web_imports.h"

namespace tessel::web {

namespace {

uint8_t screen_rows_of_page() {
    const int rows = host_rows();
    if (rows < 24) {
        return 24;
    }
    return static_cast<uint8_t>(rows > most_screen_rows ? most_screen_rows : rows);
}

WebScreen& prepared(WebScreen& screen) {
    screen.rows = screen_rows_of_page();
    host_screen_at(&screen);
    return screen;
}

} // namespace

// `screen_` is declared before `console_`, so it exists when `prepared` fills it.
WebPlatform::WebPlatform()
    : console_(prepared(screen_)), platform_{keyboard_, console_, console_,     printer_,
                                             files_,    clock_,   command_line_} {}

} // namespace tessel::web
