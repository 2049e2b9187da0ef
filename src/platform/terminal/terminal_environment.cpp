/*
 * Boils a handful of environment variables down to the traits the terminal session works by. One
 * step gathers the variables as raw pointers and the other decides from that struct alone, so the
 * decision can be made for any set of values without touching the process. An empty variable
 * counts the same as one that is not set.
 */
#include "platform/terminal/terminal_environment.h"

#include <cstdlib>
#include <cstring>

namespace tessel {

namespace {

bool is_set(const char* value) {
    return value != nullptr && value[0] != '\0';
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// True when `text` holds `part` (lower case), any case.
bool contains_any_case(const char* text, const char* part) {
    const size_t length = std::strlen(part);
    for (const char* at = text; *at != '\0'; ++at) {
        size_t i = 0;
        // The test for the terminating null stops a match begun near the end of `text` from
        // running past it. Only `text` is lowered here, which is why `part` has to be in lower
        // case already.
        while (i < length && at[i] != '\0' && lower(at[i]) == part[i]) {
            ++i;
        }
        if (i == length) {
            return true;
        }
    }
    return false;
}

bool ends_with(const char* text, const char* end) {
    const size_t text_length = std::strlen(text);
    const size_t end_length = std::strlen(end);
    return text_length >= end_length && std::strcmp(text + text_length - end_length, end) == 0;
}

bool starts_with(const char* text, const char* start) {
    return std::strncmp(text, start, std::strlen(start)) == 0;
}

bool names_utf8(const TerminalEnvironment& environment) {
    const char* const values[] = {environment.lc_all, environment.lc_ctype, environment.lang};
    // The first variable that is set decides, even when it names another character set: LC_ALL=C
    // with LANG=en_US.UTF-8 gives false.
    for (const char* value : values) {
        if (is_set(value)) {
            return contains_any_case(value, "utf-8") || contains_any_case(value, "utf8");
        }
    }
    return false;
}

bool is_monochrome(const char* term) {
    return ends_with(term, "-m") || ends_with(term, "-mono") || std::strcmp(term, "vt100") == 0 ||
           std::strcmp(term, "vt102") == 0 || std::strcmp(term, "vt220") == 0;
}

} // namespace

TerminalEnvironment TerminalEnvironment::of_process() {
    TerminalEnvironment environment;
    // The pointers from getenv are kept, not copied, so they hold only as long as the environment
    // is left unchanged.
    environment.term = std::getenv("TERM");
    environment.lc_all = std::getenv("LC_ALL");
    environment.lc_ctype = std::getenv("LC_CTYPE");
    environment.lang = std::getenv("LANG");
    environment.no_color = std::getenv("NO_COLOR");
    environment.sty = std::getenv("STY");
    return environment;
}

TerminalTraits traits_from(const TerminalEnvironment& environment) {
    const char* term = is_set(environment.term) ? environment.term : "xterm";
    TerminalTraits traits;
    traits.dumb = std::strcmp(term, "dumb") == 0;
    traits.utf8 = names_utf8(environment);
    const bool linux_console = std::strcmp(term, "linux") == 0 || starts_with(term, "linux-");
    // Monochrome is tested first, so NO_COLOR also wins on the Linux console. A type that matches
    // neither branch keeps the sixteen colours the struct starts with.
    if (is_set(environment.no_color) || is_monochrome(term)) {
        traits.depth = ColourDepth::monochrome;
    } else if (linux_console) {
        traits.depth = ColourDepth::eight;
    }
    // STY is looked at besides the type, so a session with STY set and TERM=xterm still has its
    // blanks written.
    traits.erase_fills =
        !is_set(environment.sty) && !starts_with(term, "screen") && !starts_with(term, "tmux");
    traits.cursor_shape = !linux_console && !starts_with(term, "vt");
    return traits;
}

} // namespace tessel
