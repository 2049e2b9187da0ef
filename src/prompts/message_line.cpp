#include "prompts/message_line.h"

#include "screen/screen_layer.h"
#include "viewer/command_bar.h"

namespace tessel {

namespace {

constexpr uint16_t notice_time = 2000; // milliseconds
constexpr uint8_t bell_character = 7;

} // namespace

void bell(ViewerState& v) {
    ShortString text;
    text.push_back(bell_character);
    v.platform.console.write_text(text);
}

void notice(ViewerState& v, const ShortString& message) {
    ShortString text = message;
    text.push_back(' ');
    write_string(v, 1, v.screen_rows, notice_attribute, text);
    // Keys typed while the notice stands stay queued for whoever reads next.
    v.platform.clock.delay(notice_time);
    draw_command_bar(v);
}

bool is_answer_character(uint8_t c) {
    return upper_cased(c) == 'Y' || upper_cased(c) == 'N';
}

bool yes_no_question(ViewerState& v, const ShortString& question) {
    ShortString text = question;
    text.append(" ? (Y/N) ");
    write_string(v, 1, v.screen_rows, prompt_attribute, text);
    // Characters, not keys: an extended key's 0 is passed over and its scan code counts.
    uint8_t answer = 0;
    while (!is_answer_character(answer)) {
        answer = upper_cased(v.platform.keyboard.read_character());
    }
    draw_command_bar(v);
    return answer == 'Y';
}

void prompt(ViewerState& v, const ShortString& text) {
    write_string(v, 1, v.screen_rows, prompt_attribute, text);
}

void printing_banner(ViewerState& v) {
    prompt(v, "  PRINTING (press Esc to cancel)  ");
}

} // namespace tessel
