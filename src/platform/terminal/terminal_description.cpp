/*
 * Reads what is needed from terminfo into plain strings and numbers, then lets the terminfo entry
 * go. Padding marks are taken out of the strings, so they can be written directly without tputs.
 */
#include "platform/terminal/terminal_description.h"

#include "platform/terminal/curses_api.h"

#include <cstdlib>
#include <term.h>
#include <unistd.h>

namespace tessel {

namespace {

// A string capability, or empty when the terminal has none.
std::string capability_text(const char* name) {
    char* text = tigetstr(name);
    // tigetstr returns null for an absent capability and -1 for a name that is not a string
    // capability.
    if (text == nullptr || text == reinterpret_cast<char*>(-1)) {
        return std::string();
    }
    return without_padding(text);
}

} // namespace

std::string without_padding(const char* capability) {
    std::string text;
    for (const char* at = capability; *at != '\0'; ++at) {
        // A delay such as "$<5>" is dropped: "ab$<5>c" becomes "abc". Without the closing ">" the
        // characters are kept as text.
        if (at[0] == '$' && at[1] == '<') {
            const char* end = at + 2;
            while (*end != '\0' && *end != '>') {
                ++end;
            }
            if (*end == '>') {
                at = end;
                continue;
            }
        }
        text.push_back(*at);
    }
    return text;
}

bool read_terminal_description(TerminalDescription& description, std::string& why) {
    const char* name = std::getenv("TERM");
    if (name == nullptr || name[0] == '\0') {
        why = "the terminal type is not set (TERM)";
        return false;
    }
    int error = 0;
    // Given a place for the error code, setupterm returns on failure instead of printing a message
    // and exiting.
    if (setupterm(nullptr, STDOUT_FILENO, &error) != OK) {
        why = std::string("the terminal type \"") + name + "\" is not known here";
        return false;
    }
    // tigetnum gives a negative number when there is no such capability; that counts as no
    // colours.
    int colours = tigetnum("colors");
    description.colours = colours > 0 ? colours : 0;
    description.crash_restore = capability_text("sgr0") + capability_text("Se") +
                                capability_text("cnorm") + capability_text("rmcup") + "\r\n";
    description.cursor_shape = capability_text("Ss");
    description.cursor_shape_reset = capability_text("Se");
    // The strings above are copies, so they outlive the entry freed here.
    del_curterm(cur_term);
    return true;
}

bool no_colour_requested() {
    const char* value = std::getenv("NO_COLOR");
    return value != nullptr && value[0] != '\0';
}

ColourDepth colour_depth_for(int colours, bool no_colour) {
    // 7 colours give monochrome, 8 to 15 give eight, and 256 gives sixteen.
    if (no_colour || colours < 8) {
        return ColourDepth::monochrome;
    }
    return colours < 16 ? ColourDepth::eight : ColourDepth::sixteen;
}

} // namespace tessel
