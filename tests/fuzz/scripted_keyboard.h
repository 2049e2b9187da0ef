#pragma once
// The keyboard of a session: the key script, all typed ahead, or one key (an extended key's
// two characters together) every `pace` virtual milliseconds of the fake's clock. Waiting for
// a key lets the clock run on to it. (The fake's own timed keys cost a scan of every key not
// yet due on each read: too slow for a script of thousands of keys.)

#include "platform/fake/fake_platform.h"
#include "platform/keyboard.h"
#include "screen_oracle.h"

#include <string>
#include <vector>

namespace tessel::fuzz {

class ScriptedKeyboard : public Keyboard {
  public:
    ScriptedKeyboard(FakePlatform& fake, ScreenOracle& oracle, std::string script, uint32_t pace);

    bool key_available() override;
    // Throws KeyScriptExhausted when the script has no more characters.
    uint8_t read_character() override;

  private:
    FakePlatform& fake_;
    ScreenOracle& oracle_;
    std::string script_;
    std::vector<uint32_t> due_; // when each character arrives
    size_t next_ = 0;
};

} // namespace tessel::fuzz
