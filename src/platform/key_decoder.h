#pragma once
// The key decoder: turns the bytes a terminal sends into PC keyboard codes (a character, or 0
// followed by a scan code). Pure: bytes in, codes out; the caller owns the clock and tells the
// decoder when the short wait for the rest of an escape sequence has run out.

#include "common/code_pages.h"
#include "platform/pc_key_table.h"

#include <cstdint>

namespace tessel {

class KeyDecoder {
  public:
    // `erase_character` is the terminal's erase character (127 or 8): it gives Backspace (8),
    // the other of the two gives Ctrl-Backspace (127). `utf8` tells whether the terminal sends
    // text as UTF-8 (the locale's character set); otherwise every byte is a character of its
    // own. Characters become their bytes in `page`, the book's code page.
    explicit KeyDecoder(uint8_t erase_character = 127, bool utf8 = true,
                        const CodePage& page = code_page_437());

    // Takes the bytes received; finished keys go to the output queue.
    void feed(const uint8_t* bytes, int count);
    // True while the bytes received end in an unfinished sequence: the caller then waits the
    // escape wait for more bytes and calls `expire` when none came.
    bool pending() const;
    // The wait ran out: an unfinished sequence is decided (a lone ESC is Esc, ESC [ is Alt-[).
    void expire();

    bool has_output() const;
    // The next PC code byte (an extended key is two bytes: 0, then the scan code).
    uint8_t take();

  private:
    // Where the decoder stands in the bytes received.
    enum class State : uint8_t {
        ground,         // between keys
        escape,         // after ESC (or ESC ESC, see `alt_`)
        csi,            // after ESC [, collecting parameters
        ss3,            // after ESC O, collecting parameters
        linux_function, // after ESC [ [ (Linux console F1..F5)
        string_start,   // after ESC ] or ESC P: a terminal report, or Alt-] / Alt-P
        string,         // inside a terminal report, up to BEL or ESC backslash
        string_escape,  // ESC inside a terminal report
        mouse,          // the three bytes of an old-style mouse report
        discard,        // an overlong sequence, dropped through its final byte
        utf8,           // inside a multi-byte UTF-8 character
    };

    // The longest sequence held; a longer one is dropped.
    static constexpr int sequence_capacity = 32;
    // Code bytes waiting to be taken. A key gives at most two code bytes for each byte it
    // came in (a one-byte Alt key gives two), so a caller that feeds while the queue is empty
    // never loses a key to a full queue as long as it feeds at most half this many bytes at a
    // time.
    static constexpr int queue_capacity = 4096;

    bool step(uint8_t byte);
    bool step_ground(uint8_t byte);
    bool step_escape(uint8_t byte);
    bool step_csi(uint8_t byte);
    bool step_ss3(uint8_t byte);
    bool step_utf8(uint8_t byte);
    void finish_csi(uint8_t final_byte);
    void finish_ss3(uint8_t final_byte);
    void finish_utf8();
    void give_plain_byte(uint8_t byte);
    void give_eight_bit(uint8_t byte);
    void give_alt_byte(uint8_t byte);
    void give_text_key(int code_point, int modifiers);
    void give_named_key(int key, int modifiers);
    void give(const PcKeyCode& code);
    void give_character(uint8_t character);
    void give_extended(uint8_t scan_code);
    void hold(uint8_t byte);

    uint8_t erase_character_;
    bool utf8_;
    const CodePage* page_;
    State state_ = State::ground;
    // ESC ESC: the key that follows has Alt.
    bool alt_ = false;
    // ']' or 'P' in `string_start`.
    uint8_t introducer_ = 0;
    // The bytes of the sequence held after its introducer (or of the UTF-8 character).
    uint8_t sequence_[sequence_capacity] = {};
    int sequence_length_ = 0;
    // Bytes still to come of a UTF-8 character or a mouse report.
    int bytes_to_come_ = 0;
    uint8_t queue_[queue_capacity] = {};
    int queue_start_ = 0;
    int queue_length_ = 0;
};

} // namespace tessel
