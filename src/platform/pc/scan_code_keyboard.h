#pragma once
// The keyboard read from the 8042 controller: its bytes decoded into the reader's key codes,
// the processor halted until the next interrupt while no key is there.

#include "platform/keyboard.h"
#include "platform/pc/scan_codes.h"

namespace tessel::pc {

class ScanCodeKeyboard : public Keyboard {
  public:
    bool key_available() override;
    uint8_t read_character() override;
    // Takes every byte the controller holds into the decoder.
    void take_waiting_bytes();
    // True when Esc has been typed and waits to be read; never waits.
    bool escape_typed();

  private:
    ScanCodeDecoder decoder_;
};

} // namespace tessel::pc
