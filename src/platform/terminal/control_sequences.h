#pragma once
// Every fixed control sequence the reader writes to a terminal, named once. Moves, colours and
// the scrolling region, which carry numbers, are made by the terminal writer from their
// introducer.

namespace tessel::control {

// Full-screen mode: the terminal's own Alt key setting saved (XTSAVE of modes 1036 and 1039,
// where it is known); the alternate screen (1049); Alt and Meta keys as Esc and the key; the
// cursor hidden until the reader shows it.
constexpr const char* full_screen_start = "\x1b[?1036;1039s\x1b[?1049;1036;1039h\x1b[?25l";
// The Alt keys off, as terminals start, and the alternate screen left; then the terminal's own
// Alt key setting back where it was saved (XTRESTORE: a user's "Esc before an Alt key" stays
// on).
constexpr const char* full_screen_end = "\x1b[?1036;1039;1049l\x1b[?1036;1039r";
// The cursor hidden and shown (DECTCEM).
constexpr const char* cursor_hidden = "\x1b[?25l";
constexpr const char* cursor_shown = "\x1b[?25h";
// The cursor's shape (DECSCUSR): a blinking underline, as the PC shows the line editor's
// cursor; and the terminal's own.
constexpr const char* cursor_underline = "\x1b[3 q";
constexpr const char* cursor_shape_reset = "\x1b[0 q";
// The cursor to the top-left corner (CUP without numbers).
constexpr const char* cursor_home = "\x1b[H";
// Erasing in the current background: the row from the cursor on (EL), the screen from the
// cursor on (ED 0), the whole screen (ED 2).
constexpr const char* erase_row_rest = "\x1b[K";
constexpr const char* erase_below = "\x1b[J";
constexpr const char* erase_screen = "\x1b[2J";
// The scrolling region back to the whole screen (DECSTBM without numbers).
constexpr const char* whole_region = "\x1b[r";
// All attributes off (SGR 0).
constexpr const char* attributes_reset = "\x1b[m";
// One row down at the region's bottom row scrolls it up (LF); one row up at its top row
// scrolls it down (RI).
constexpr const char* line_feed = "\n";
constexpr const char* reverse_index = "\x1bM";
constexpr const char* bell = "\a";

} // namespace tessel::control
