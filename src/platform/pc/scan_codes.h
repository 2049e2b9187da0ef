#pragma once
// The PC keyboard's scan codes (set 1, as the 8042 controller hands them over) turned into the
// codes the reader reads: a character, or 0 followed by the key's extended code. Shift, Ctrl,
// Alt, Caps Lock and Num Lock are followed here. Pure: bytes in, codes out.

#include <cstdint>

namespace tessel::pc {

class ScanCodeDecoder {
  public:
    // Takes one byte from the keyboard; the key it finishes goes to the output queue.
    void feed(uint8_t byte);
    bool has_output() const { return queue_length_ > 0; }
    // True when an Esc key (27, not the code of an extended key) waits in the output queue.
    bool holds_escape() const;
    // The next code byte (an extended key is two bytes: 0, then its code).
    uint8_t take();

  private:
    // Bytes still to skip of the Pause key's sequence (E1h and five more).
    static constexpr int pause_sequence_rest = 5;
    static constexpr int queue_capacity = 64;

    void press(uint8_t make_code, bool extended);
    void give(uint8_t byte);

    bool extended_ = false; // E0h came before this byte
    int pause_bytes_to_skip_ = 0;
    bool left_shift_ = false;
    bool right_shift_ = false;
    bool ctrl_ = false;
    bool alt_ = false;
    bool caps_lock_ = false;
    bool num_lock_ = false;
    uint8_t queue_[queue_capacity] = {};
    int queue_start_ = 0;
    int queue_length_ = 0;
};

} // namespace tessel::pc
