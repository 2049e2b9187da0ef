#include "platform/windows/console_keyboard.h"

#include "platform/console_key_events.h"

namespace tessel {

bool ConsoleKeyboard::key_available() {
    session_.present_if_due();
    take_events();
    // The keys wait until the screen they act on can be seen.
    return queue_length_ > 0 && !session_.too_small();
}

uint8_t ConsoleKeyboard::read_character() {
    for (;;) {
        take_events();
        if (queue_length_ > 0 && !session_.too_small()) {
            break;
        }
        session_.present();
        WaitForSingleObject(session_.input(), INFINITE);
    }
    const uint8_t byte = queue_[queue_start_];
    queue_start_ = (queue_start_ + 1) % queue_capacity;
    --queue_length_;
    return byte;
}

void ConsoleKeyboard::take_events() {
    for (;;) {
        DWORD waiting = 0;
        if (!GetNumberOfConsoleInputEvents(session_.input(), &waiting) || waiting == 0) {
            return;
        }
        INPUT_RECORD records[32];
        DWORD count = 0;
        if (!ReadConsoleInputW(session_.input(), records, 32, &count) || count == 0) {
            return;
        }
        for (DWORD i = 0; i < count; ++i) {
            const INPUT_RECORD& record = records[i];
            if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
                session_.resize();
            } else if (record.EventType == KEY_EVENT) {
                const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
                const ConsoleKeyEvent event{
                    key.bKeyDown != FALSE, key.wVirtualKeyCode, key.wVirtualScanCode,
                    static_cast<char16_t>(key.uChar.UnicodeChar), key.dwControlKeyState};
                const PcKeyCode code = pc_code_of_key_event(event, session_.code_page());
                for (int repeat = 0; repeat < (key.wRepeatCount > 0 ? key.wRepeatCount : 1);
                     ++repeat) {
                    queue(code);
                }
            }
        }
    }
}

void ConsoleKeyboard::queue(const PcKeyCode& code) {
    // Both bytes or neither: a full queue never splits a key.
    if (code.length == 0 || queue_length_ + code.length > queue_capacity) {
        return;
    }
    for (int i = 0; i < code.length; ++i) {
        queue_[(queue_start_ + queue_length_) % queue_capacity] = code.bytes[i];
        ++queue_length_;
    }
}

} // namespace tessel
