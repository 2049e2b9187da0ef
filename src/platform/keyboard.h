#pragma once
// The keyboard service as the reader sees a PC keyboard: plain keys read as one character,
// extended keys as the character 0 followed by their scan code.

#include <cstdint>

namespace tessel {

class Keyboard {
  public:
    virtual ~Keyboard() = default;
    // True when a character can be read at once; never waits.
    virtual bool key_available() = 0;
    // Waits for the next character without using processor time while idle.
    virtual uint8_t read_character() = 0;
};

} // namespace tessel
