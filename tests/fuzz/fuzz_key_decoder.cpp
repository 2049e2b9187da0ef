// Fuzz target: arbitrary terminal byte streams through the key decoder.
//
// Input: byte 0 chooses the erase character (bit 0: 8, else 127) and the character set (bit 1:
// one byte a character, else UTF-8); then chunks, each a control byte and up to 63 bytes of
// terminal input:
//   control bits 0..5  how many bytes follow (cut to what the input holds)
//   control bits 6..7  0: feed, then take every code; 1: feed, let the escape wait run out,
//                      take every code; 2: feed and take nothing; 3: feed the chunk 100
//                      times over and take nothing (a caller that lets the queue fill)
// At the end the escape wait runs out once more and every code is taken.
//
// Checked: the codes form whole keys (0 and a non-zero scan code; never a 0 left at the end),
// the decoder is between keys after the wait runs out, the queue never holds more than its
// capacity, a key never gives more than two code bytes for each byte it came in, a letter typed
// after the wait is that letter, and feeding the same bytes one at a time gives the same codes.

#include "harness.h"
#include "platform/key_decoder.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace tessel::fuzz {

namespace {

// The decoder's queue capacity (a private constant of the decoder).
constexpr size_t queue_capacity = 4096;
constexpr int repeats = 100;

// Reads the code stream as keys: a character 1..255, or 0 and a scan code 1..255.
struct KeyReader {
    bool expecting_scan_code = false;
    void take(uint8_t code) {
        if (expecting_scan_code) {
            check(code != 0, "an extended key with scan code 0");
            expecting_scan_code = false;
        } else if (code == 0) {
            expecting_scan_code = true;
        }
    }
};

// One decoder and what came out of it.
struct Run {
    Run(uint8_t erase, bool utf8) : decoder(erase, utf8) {}
    KeyDecoder decoder;
    KeyReader keys;
    std::string codes;
    size_t bytes_fed = 0;

    void feed(const uint8_t* bytes, size_t count) {
        decoder.feed(bytes, static_cast<int>(count));
        bytes_fed += count;
    }
    void feed_one_at_a_time(const uint8_t* bytes, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            feed(bytes + i, 1);
        }
    }
    void expire() {
        decoder.expire();
        check(!decoder.pending(), "pending after the escape wait ran out");
        // Between keys again: a letter typed now is that letter and nothing else.
        KeyDecoder probe = decoder;
        while (probe.has_output()) {
            probe.take();
        }
        const uint8_t letter = 'q';
        probe.feed(&letter, 1);
        check(probe.has_output() && probe.take() == letter && !probe.has_output() &&
                  !probe.pending(),
              "a letter after the escape wait ran out is not that letter");
    }
    void take_all() {
        size_t taken = 0;
        while (decoder.has_output()) {
            const uint8_t code = decoder.take();
            keys.take(code);
            codes.push_back(static_cast<char>(code));
            ++taken;
            check(taken <= queue_capacity, "the queue holds more than its capacity");
        }
        check(decoder.take() == 0, "take on an empty queue gives a code");
        check(!keys.expecting_scan_code, "a drained queue ends in the 0 of an extended key");
        check(codes.size() <= 2 * bytes_fed, "more than two code bytes for a byte received");
    }
};

} // namespace

} // namespace tessel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tessel;
    using namespace tessel::fuzz;
    if (size < 1) {
        return 0;
    }
    const uint8_t erase = (data[0] & 1) != 0 ? 8 : 127;
    const bool utf8 = (data[0] & 2) == 0;
    Run whole(erase, utf8);  // each chunk in one feed
    Run single(erase, utf8); // the same bytes one at a time
    size_t at = 1;
    while (at < size) {
        const uint8_t control = data[at++];
        size_t count = control & 0x3f;
        if (count > size - at) {
            count = size - at;
        }
        const uint8_t* bytes = data + at;
        at += count;
        const int mode = control >> 6;
        const int times = mode == 3 ? repeats : 1;
        for (int i = 0; i < times; ++i) {
            whole.feed(bytes, count);
            single.feed_one_at_a_time(bytes, count);
        }
        if (mode == 1) {
            whole.expire();
            single.expire();
        }
        if (mode <= 1) {
            whole.take_all();
            single.take_all();
        }
    }
    whole.expire();
    single.expire();
    whole.take_all();
    single.take_all();
    check(whole.codes == single.codes, "one feed and byte-by-byte feeds give other codes");
    return 0;
}
