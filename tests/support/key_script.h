#pragma once
// The key notation of test scripts: text with key names in angle brackets, such as
// "f<down><pgdn>abc<alt-1><shift-f6><esc>".
//
// Names: f1..f12, home, up, pgup, left, right, end, down, pgdn, ins, del, kp5 (keypad 5),
// esc, enter, tab, bs, space, lt (for '<'), a single character (<alt-d>, <ctrl-a>, <alt-->),
// each with any of the prefixes shift-, ctrl-, alt-; and byte-N for the raw byte N (0..255).
// Everything outside angle brackets stands for itself; in pc_keys a UTF-8 character reads as
// its code page 437 byte, as the reader gets it from the terminal.

#include <string>
#include <string_view>

namespace tessel {

// The PC keyboard codes the reader reads for `notation` (an extended key as "\0" and its scan
// code). Throws std::invalid_argument for an unknown name or a key that has no PC code.
std::string pc_keys(std::string_view notation);

// The bytes an xterm sends for the keys of `notation` (Backspace as DEL, Ctrl-Tab and
// Ctrl-Enter in the modifyOtherKeys form). Throws std::invalid_argument for an unknown name.
std::string terminal_bytes(std::string_view notation);

} // namespace tessel
