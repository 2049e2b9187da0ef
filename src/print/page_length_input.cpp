/*
 * Asks for the page length in a loop around the line editor. Each entry is parsed as a signed
 * whole number, and a refused one decides what text the next round starts with. Only a number in
 * range or Esc leaves the loop.
 */
#include "print/page_length_input.h"

#include "prompts/line_editor.h"
#include "prompts/message_line.h"

namespace tessel {

namespace {

// Far above every accepted length; a longer run of digits stays here.
constexpr int32_t number_ceiling = 1000000;

ShortString signed_decimal_text(int32_t value) {
    if (value >= 0) {
        return decimal_text(static_cast<uint32_t>(value));
    }
    ShortString text("-");
    text.append(decimal_text(static_cast<uint32_t>(-value)));
    return text;
}

} // namespace

bool read_whole_number(const ShortString& text, int32_t& value) {
    int i = 0;
    while (i < text.length() && text[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < text.length() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Blanks or a sign with no digit after them are not a number.
    if (i == text.length()) {
        return false;
    }
    int32_t magnitude = 0;
    for (; i < text.length(); ++i) {
        if (!is_digit(text[i])) {
            return false;
        }
        magnitude = magnitude * 10 + (text[i] - '0');
        // Capping after each digit keeps the next product near ten million, well inside int32_t,
        // however many digits follow.
        if (magnitude > number_ceiling) {
            magnitude = number_ceiling;
        }
    }
    // Set only on success; a false return leaves the caller's variable as it was.
    value = negative ? -magnitude : magnitude;
    return true;
}

bool page_length_input(ViewerState& v) {
    prompt(v, "Printing page length:  ");
    ShortString initial_text = decimal_text(v.page_length);
    for (;;) {
        const ShortString text = edit_line(v, page_length_column, v.screen_rows, initial_text,
                                           page_length_field_length, v.edit_result);
        if (v.edit_result == 0) {
            return false;
        }
        int32_t number = 0;
        if (!read_whole_number(text, number)) {
            // Stored as well as shown, so 66 stays in force if Esc follows.
            v.page_length = default_page_length;
            initial_text = decimal_text(v.page_length);
        } else if (number < shortest_page_length || number > longest_page_length) {
            // The parsed number is shown, not the typed text: "007" comes back as "7", and "-5"
            // keeps its sign.
            initial_text = signed_decimal_text(number);
        } else {
            v.page_length = static_cast<uint16_t>(number);
            return true;
        }
    }
}

} // namespace tessel
