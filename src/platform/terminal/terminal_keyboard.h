#pragma once
// The keyboard: raw bytes from the terminal through the key decoder into PC key codes. The
// screen is brought up to date before every wait; a wait blocks in poll.

#include "platform/key_decoder.h"
#include "platform/keyboard.h"
#include "platform/terminal/terminal_input.h"
#include "platform/terminal/terminal_session.h"

#include <cstdint>
#include <optional>

namespace tessel {

// The escape wait in milliseconds for the ESCDELAY text `text` (may be null): 50 without one,
// else its number kept within 10..1000.
int escape_wait_from(const char* text);

class TerminalKeyboard : public Keyboard {
  public:
    TerminalKeyboard(TerminalSession& session, TerminalInput& input)
        : session_(session), input_(input) {}

    bool key_available() override;
    uint8_t read_character() override;

    // For a print job held up by its printer: takes the keys typed, without waiting, and
    // drops them as the job's keyboard test would, except Esc, which is kept for that test.
    // True when Esc waits to be read.
    bool escape_waiting();
    // Milliseconds until an unfinished key sequence is decided; -1 when there is none.
    int milliseconds_to_decide() const;

  private:
    // Raw input and the decoder, before the first read.
    void begin();
    // Feeds the decoder what the terminal sends within `timeout` ms, and decides a sequence
    // left unfinished for the whole escape wait.
    void take_bytes(int timeout);

    TerminalSession& session_;
    TerminalInput& input_;
    std::optional<KeyDecoder> decoder_;
    int escape_wait_ = 50;
    int64_t last_byte_time_ = 0;
    // An Esc taken by `escape_waiting`, read before anything the decoder holds.
    bool escape_held_ = false;
};

} // namespace tessel
