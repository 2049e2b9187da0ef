/*
 * Fetches a second byte when the first is 0; last_key_extended then tells scan code 72 from the
 * letter 'H'.
 */
#include "viewer/read_key.h"

namespace tessel {

uint8_t read_key(ViewerState& v) {
    Keyboard& keyboard = v.platform.keyboard;
    uint8_t c = keyboard.read_character();
    if (c == 0) {
        v.last_key_extended = true;
        return keyboard.read_character();
    }
    v.last_key_extended = false;
    return c;
}

} // namespace tessel
