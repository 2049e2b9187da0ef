#pragma once
// The wide-character curses interface, without its function-like macros (which would take
// over names such as `scroll` and `erase`).

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#ifndef NCURSES_NOMACROS
#define NCURSES_NOMACROS 1
#endif
#include <curses.h>
