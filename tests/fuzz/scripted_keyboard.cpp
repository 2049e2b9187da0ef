/*
 * Plays the key script against the fake's virtual clock and has the screen checked before each
 * character is handed out.
 */
#include "scripted_keyboard.h"

#include "harness.h"

#include <utility>

namespace tessel::fuzz {

ScriptedKeyboard::ScriptedKeyboard(FakePlatform& fake, ScreenOracle& oracle, std::string script,
                                   uint32_t pace)
    : fake_(fake), oracle_(oracle), script_(std::move(script)) {
    uint32_t time = 0;
    for (size_t i = 0; i < script_.size(); ++i) {
        // Every character gets a due time, so next_ indexes both sequences: at pace 40, 'a', 0,
        // 'H', 'b' are due at 0, 40, 40 and 80.
        due_.push_back(time);
        if (script_[i] == '\0' && i + 1 < script_.size()) {
            due_.push_back(time); // the scan code comes with its 0
            ++i;
        }
        time += pace;
    }
}

HARNESS_ONLY bool ScriptedKeyboard::key_available() {
    return next_ < script_.size() && due_[next_] <= fake_.now;
}

HARNESS_ONLY uint8_t ScriptedKeyboard::read_character() {
    oracle_.check_screen();
    if (next_ >= script_.size()) {
        // Thrown before the read is counted, and ends the whole session.
        throw KeyScriptExhausted();
    }
    if (due_[next_] > fake_.now) {
        fake_.now = due_[next_]; // waiting lets the clock run on to the key
    }
    ++fake_.reads;
    return static_cast<uint8_t>(script_[next_++]);
}

} // namespace tessel::fuzz
