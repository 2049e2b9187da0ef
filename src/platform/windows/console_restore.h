#pragma once
// Giving the console back when the reader ends without finishing: on Ctrl-C, Ctrl-Break, the
// window's closing, logging off and shutting down, and on a crash. The console's input mode
// and its screen buffer are put back as they were, once, from whichever path comes first.

#include <windows.h>

namespace tessel::console_restore {

// What to put back: the input handle's mode, and the screen buffer that was active; the
// reader's own screen buffer is blanked first.
void arm(HANDLE input, DWORD input_mode, HANDLE original_screen, HANDLE reader_screen);
// Blanks the reader's screen and puts the console back (the first call only), and disarms.
void restore();

} // namespace tessel::console_restore
