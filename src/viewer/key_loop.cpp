#include "viewer/key_loop.h"

#include "platform/pc_key_codes.h"
#include "print/print_job.h"
#include "screen/help_screen.h"
#include "search/find.h"
#include "search/links.h"
#include "viewer/command_bar.h"
#include "viewer/exit.h"
#include "viewer/movements.h"
#include "viewer/read_key.h"
#include "viewer/volumes.h"

namespace tessel {

namespace {

struct KeyBinding {
    uint8_t key_code;
    KeyAction action;
};

template <int n> void menu_pick(ViewerState& v) {
    go_to_menu_pick(v, n);
}

void follow_link_of_key(ViewerState& v) {
    follow_link(v, v.current_character);
}

void print_when_allowed(ViewerState& v) {
    if (v.print_to_printer_allowed || v.print_to_file_allowed) {
        print_job(v);
        draw_command_bar(v);
    }
}

// Extended keys and Space. Extended keys whose scan code lies in 97..122 reach these codes
// through the upper-casing: Alt-F9 is Down, Alt-F1 is Up, Alt-F10 is PgDn, Alt-F2 is PgUp,
// Ctrl-F10 is Home, Alt-F8 is End, Ctrl-PgDn is Shift-F3 and Alt-1..Alt-3 are
// Shift-F5..Shift-F7.
static_assert(folded_code(alt_f9_code) == down_code && folded_code(alt_f1_code) == up_code &&
              folded_code(alt_f10_code) == page_down_code &&
              folded_code(alt_f2_code) == page_up_code && folded_code(ctrl_f10_code) == home_code &&
              folded_code(alt_f8_code) == end_code &&
              folded_code(ctrl_page_down_code) == shift_f3_code &&
              folded_code(alt_digit_code(1)) == shift_f5_code &&
              folded_code(alt_digit_code(3)) == shift_f7_code);
constexpr KeyBinding extended_keys[] = {
    {' ', line_down},
    {down_code, line_down},
    {up_code, line_up},
    {page_down_code, page_down},
    {page_up_code, page_up},
    {home_code, go_to_start},
    {ctrl_page_up_code, go_to_start},
    {end_code, go_to_end},
    {folded_code(ctrl_page_down_code), go_to_end},
    {f1_code, show_help},
    {alt_0_code, go_to_main_menu},
    {folded_code(alt_digit_code(1)), menu_pick<1>},
    {folded_code(alt_digit_code(2)), menu_pick<2>},
    {folded_code(alt_digit_code(3)), menu_pick<3>},
    {alt_digit_code(4), menu_pick<4>},
    {alt_digit_code(5), menu_pick<5>},
    {alt_digit_code(6), menu_pick<6>},
    {alt_digit_code(7), menu_pick<7>},
    {alt_digit_code(8), menu_pick<8>},
    {alt_digit_code(9), menu_pick<9>},
    {alt_page_down_code, next_volume},
    {alt_page_up_code, previous_volume},
};

constexpr KeyBinding plain_keys[] = {
    {'1', follow_link_of_key},
    {'2', follow_link_of_key},
    {'3', follow_link_of_key},
    {'4', follow_link_of_key},
    {'5', follow_link_of_key},
    {'6', follow_link_of_key},
    {'7', follow_link_of_key},
    {'8', follow_link_of_key},
    {'9', follow_link_of_key},
    {'F', find},
    {'R', repeat},
    {'P', print_when_allowed},
};

} // namespace

// Codes are compared exactly, so the caller must upper-case them first.
KeyAction action_of_key(uint8_t key_code, bool extended_or_space) {
    if (extended_or_space) {
        for (const KeyBinding& binding : extended_keys) {
            if (binding.key_code == key_code) {
                return binding.action;
            }
        }
        return nullptr;
    }
    for (const KeyBinding& binding : plain_keys) {
        if (binding.key_code == key_code) {
            return binding.action;
        }
    }
    return nullptr;
}

int key_loop(ViewerState& v) {
    for (;;) {
        draw_position_indicator(v);
        const uint8_t key_code = folded_code(read_key(v));
        v.current_character = key_code;
        const bool extended_or_space = v.last_key_extended || key_code == ' ';
        if (!extended_or_space && key_code == key_escape) {
            return exit_viewer(v);
        }
        if (KeyAction action = action_of_key(key_code, extended_or_space)) {
            action(v);
        }
    }
}

} // namespace tessel
