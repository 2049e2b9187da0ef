#include "print/output_character.h"

namespace tessel {

namespace {

constexpr uint8_t escape = 27;

struct EpsonSequence {
    uint8_t style_code;
    uint8_t length;
    uint8_t bytes[3];
};

// The Epson command of each style code. The third byte of the underline commands is the value
// 1 or 0 itself; "4" and "5" are the digits.
constexpr EpsonSequence epson_sequences[] = {
    {underline_on_code, 3, {escape, '-', 1}}, {underline_off_code, 3, {escape, '-', 0}},
    {bold_on_code, 2, {escape, 'E', 0}},      {bold_off_code, 2, {escape, 'F', 0}},
    {italic_on_code, 2, {escape, '4', 0}},    {italic_off_code, 2, {escape, '5', 0}},
};

// The bytes of one character, at most eight.
struct CharacterBytes {
    uint8_t bytes[8] = {};
    int count = 0;
    void add(uint8_t byte) { bytes[count++] = byte; }
};

CharacterBytes translate(const ViewerState& v, uint8_t c) {
    CharacterBytes out;
    if (c == carriage_return) {
        out.add(carriage_return);
        out.add(10);
    } else if (c == tab_character) {
        for (int i = 0; i < 8; ++i) {
            out.add(' ');
        }
    } else if (!is_style_code(c)) {
        out.add(c);
    } else if (v.to_file) {
        if (v.send_style_characters_to_file) {
            out.add(c);
        }
    } else if (v.send_epson_codes) {
        for (const EpsonSequence& sequence : epson_sequences) {
            if (sequence.style_code == c) {
                for (int i = 0; i < sequence.length; ++i) {
                    out.add(sequence.bytes[i]);
                }
            }
        }
    }
    return out;
}

} // namespace

void output_character(ViewerState& v, OutputStream& output, uint8_t c) {
    const CharacterBytes out = translate(v, c);
    // One write: once a byte has failed, the rest of the character is not written.
    if (out.count > 0) {
        output.write(out.bytes, out.count);
    }
    v.output_error_flag = output.take_error();
}

void write_line_end(OutputStream& output) {
    const uint8_t line_end[2] = {carriage_return, 10};
    output.write(line_end, 2);
}

} // namespace tessel
