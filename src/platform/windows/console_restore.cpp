#include "platform/windows/console_restore.h"

namespace tessel::console_restore {

namespace {

// What the handlers put back. They run on a thread of their own (the control events) or in
// the crashing one, so the record is written before they are installed and claimed once.
struct SavedConsole {
    HANDLE input = INVALID_HANDLE_VALUE;
    DWORD input_mode = 0;
    HANDLE original_screen = INVALID_HANDLE_VALUE;
    HANDLE reader_screen = INVALID_HANDLE_VALUE;
    volatile LONG armed = 0;
};
SavedConsole saved;

BOOL WINAPI on_control_event(DWORD event) {
    restore();
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
        // Ended as the system's own handler ends a console program on Ctrl-C.
        ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
    }
    // The window closes, or the user logs off: the system ends the process.
    return FALSE;
}

LONG WINAPI on_crash(EXCEPTION_POINTERS*) {
    restore();
    return EXCEPTION_CONTINUE_SEARCH;
}

bool handlers_installed = false;

} // namespace

void arm(HANDLE input, DWORD input_mode, HANDLE original_screen, HANDLE reader_screen) {
    saved.input = input;
    saved.input_mode = input_mode;
    saved.original_screen = original_screen;
    saved.reader_screen = reader_screen;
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
    // Blank, as the terminal's screen is left: a console that does not draw the buffer given
    // back anew (wine's, in a terminal) then shows no page of the book after it.
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (saved.reader_screen != saved.original_screen &&
        GetConsoleScreenBufferInfo(saved.reader_screen, &info)) {
        const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
        DWORD written = 0;
        FillConsoleOutputAttribute(saved.reader_screen, 0x07, cells, COORD{0, 0}, &written);
        FillConsoleOutputCharacterW(saved.reader_screen, L' ', cells, COORD{0, 0}, &written);
        SetConsoleCursorPosition(saved.reader_screen, COORD{0, 0});
    }
    SetConsoleActiveScreenBuffer(saved.original_screen);
    SetConsoleMode(saved.input, saved.input_mode);
}

} // namespace tessel::console_restore
