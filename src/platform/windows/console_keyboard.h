#pragma once
// The keyboard: the console's key events as PC key codes, and its window events as a new
// drawing of the screen. The screen is brought up to date before every wait; a wait blocks on
// the console's input handle.

#include "platform/keyboard.h"
#include "platform/pc_key_table.h"
#include "platform/windows/console_session.h"

#include <cstdint>

namespace tessel {

class ConsoleKeyboard : public Keyboard {
  public:
    explicit ConsoleKeyboard(ConsoleSession& session) : session_(session) {}

    bool key_available() override;
    uint8_t read_character() override;

    // Takes every event the console holds, without waiting: keys into the queue, a window
    // that changed its size into a new drawing.
    void take_events();

  private:
    void queue(const PcKeyCode& code);

    // PC code bytes read and not yet taken. An extended key's two bytes go in together.
    static constexpr int queue_capacity = 256;
    ConsoleSession& session_;
    uint8_t queue_[queue_capacity] = {};
    int queue_start_ = 0;
    int queue_length_ = 0;
};

} // namespace tessel
