#include "viewer/key_loop.h"

#include "print/print_job.h"
#include "screen/help_screen.h"
#include "search/find.h"
#include "search/links.h"
#include "viewer/command_bar.h"
#include "viewer/exit.h"
#include "viewer/movements.h"
#include "viewer/read_key.h"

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
// through the upper-casing: Alt-F9 (112) is 80, Alt-F1 (104) is 72, Alt-F10 (113) is 81,
// Alt-F2 (105) is 73, Ctrl-F10 (103) is 71, Alt-F8 (111) is 79, Ctrl-PgDn (118) is 86,
// Alt-1..Alt-3 (120..122) are 88..90.
constexpr KeyBinding extended_keys[] = {
    {32, line_down},     {80, line_down},     {72, line_up},          {81, page_down},
    {73, page_up},       {71, go_to_start},   {132, go_to_start},     {79, go_to_end},
    {86, go_to_end},     {59, show_help},     {129, go_to_main_menu}, {88, menu_pick<1>},
    {89, menu_pick<2>},  {90, menu_pick<3>},  {123, menu_pick<4>},    {124, menu_pick<5>},
    {125, menu_pick<6>}, {126, menu_pick<7>}, {127, menu_pick<8>},    {128, menu_pick<9>},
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

uint8_t upper_cased(uint8_t code) {
    return code >= 'a' && code <= 'z' ? static_cast<uint8_t>(code - 32) : code;
}

} // namespace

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
        const uint8_t key_code = upper_cased(read_key(v));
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
