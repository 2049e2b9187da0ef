#include "platform/windows/console_restore.h"

namespace tessel::console_restore {

namespace {

// What the handlers put back. They run on a thread of their own (the control events) or in
// the crashing one, so the record is written before they are installed and claimed once.
struct SavedConsole {
    HANDLE input = INVALID_HANDLE_VALUE;
    DWORD input_mode = 0;
    HANDLE original_screen = INVALID_HANDLE_VALUE;
    volatile LONG armed = 0;
};
SavedConsole saved;

BOOL WINAPI on_control_event(DWORD) {
    restore();
    // The system's own handler then ends the process, as it would have without the reader's.
    return FALSE;
}

LONG WINAPI on_crash(EXCEPTION_POINTERS*) {
    restore();
    return EXCEPTION_CONTINUE_SEARCH;
}

bool handlers_installed = false;

} // namespace

void arm(HANDLE input, DWORD input_mode, HANDLE original_screen) {
    saved.input = input;
    saved.input_mode = input_mode;
    saved.original_screen = original_screen;
    InterlockedExchange(&saved.armed, 1);
    if (!handlers_installed) {
        handlers_installed = true;
        SetConsoleCtrlHandler(on_control_event, TRUE);
        SetUnhandledExceptionFilter(on_crash);
    }
}

void restore() {
    if (InterlockedExchange(&saved.armed, 0) == 0) {
        return;
    }
    SetConsoleActiveScreenBuffer(saved.original_screen);
    SetConsoleMode(saved.input, saved.input_mode);
}

} // namespace tessel::console_restore
