#include "platform/windows/console_clock.h"

namespace tessel {

void ConsoleClock::delay(uint16_t milliseconds) {
    session_.present();
    const ULONGLONG end = GetTickCount64() + milliseconds;
    for (ULONGLONG now = GetTickCount64(); now < end; now = GetTickCount64()) {
        if (WaitForSingleObject(session_.input(), static_cast<DWORD>(end - now)) != WAIT_OBJECT_0) {
            return;
        }
        keyboard_.take_events();
        session_.present();
    }
}

} // namespace tessel
