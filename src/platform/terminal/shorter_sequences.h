#pragma once
// Curses' output for one update written the shorter way, with the same meaning on every
// terminal of the ECMA-48 kind (xterm and its kin, tmux, screen, the Linux console):
//
// - adjacent SGR sequences as one ("ESC[97m ESC[104m" as "ESC[97;104m");
// - column 1, and a scrolling region of the whole screen, left to their defaults
//   ("ESC[24;1H" as "ESC[24H", "ESC[1;25r" as "ESC[r");
// - a move to the next row by a line feed where the cursor is known to be on the row above
//   and not on the last row of the scrolling region ("CR ESC[12d" as "CR LF", "ESC[12;3H"
//   as "LF ESC[3G"): curses never uses the line feed to move, though it is the shortest way;
// - a move along the row the cursor is known to be on by its column alone ("ESC[25;76H" as
//   "ESC[76G", "ESC[25;1H" as "CR").
//
// The cursor is followed through the output from the start of the update, where it is not
// known; anything that moves it in a way not followed makes it unknown again. The scrolling
// region is the whole screen at the start: curses sets it so when it starts and after every
// scroll, and terminals set it so when they are resized.

#include <string>
#include <string_view>

namespace tessel {

// Appends `bytes` to `out` written the shorter way, for a terminal of `lines` x `columns`
// whose scrolling region is the whole screen at the start.
void append_shorter(std::string_view bytes, int lines, int columns, std::string& out);

} // namespace tessel
