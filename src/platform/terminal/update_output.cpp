/*
 * Saves bytes between screen updates by cutting the reset off the end of one and deciding, from
 * the start of the next, whether the terminal still has to get it. `take_update` first settles the
 * text in `held_` by what `need_for` reads in the new bytes. Then it measures the new tail with
 * `trailing_reset` and keeps it back if `leaves_attributes_on` finds no attribute on in the rest.
 * Until `set_resets` has given the texts to look for, no tail is found and nothing is held.
 */
#include "platform/terminal/update_output.h"

#include "platform/terminal/control_sequences.h"
#include "platform/terminal/shorter_sequences.h"

namespace tessel {

namespace {

// An extended colour (38 or 48) is followed by 5;n or 2;r;g;b.
void skip_extended_colour(Parameters& parameters) {
    int kind = 0;
    if (!parameters.next(kind)) {
        return;
    }
    int ignored = 0;
    // The values are used up here so that they are not read as attributes: in 38;5;4 the 4 is a
    // colour, not underline.
    for (int i = 0; i < (kind == 2 ? 3 : kind == 5 ? 1 : 0); ++i) {
        parameters.next(ignored);
    }
}

// 38 falls in the range, so an extended colour counts as a foreground, and so does 39, the
// terminal's own.
bool is_foreground(int value) {
    return (value >= 30 && value <= 39) || (value >= 90 && value <= 97);
}

bool is_background(int value) {
    return (value >= 40 && value <= 49) || (value >= 100 && value <= 107);
}

// Moving the cursor and setting the scrolling region show no attribute.
bool moves_only(const ControlSequence& sequence) {
    if (sequence.private_marker == '?') {
        return sequence.final == 'h' || sequence.final == 'l';
    }
    // With another marker or an intermediate byte the same final letter names a different
    // function, so it is not taken for a move.
    if (sequence.private_marker != '\0' || sequence.has_intermediate) {
        return false;
    }
    switch (sequence.final) {
    case 'A':
    case 'B':
    case 'C':
    case 'D':
    case 'E':
    case 'F':
    case 'G':
    case 'H':
    case 'a':
    case 'd':
    case 'e':
    case 'f':
    case '`':
    case 'r':
        return true;
    default:
        return false;
    }
}

} // namespace

bool leaves_attributes_on(std::string_view bytes) {
    // Bold, dim, italic, underline, blink, reverse, invisible, crossed out.
    unsigned on = 0;
    for (size_t at = 0; at < bytes.size(); ++at) {
        if (!is_control_sequence(bytes, at)) {
            continue;
        }
        const ControlSequence sequence = read_control_sequence(bytes, at);
        if (sequence.length == 0) {
            return true; // cut short: nothing is known
        }
        at += sequence.length - 1;
        if (sequence.final != 'm' || sequence.private_marker != '\0') {
            continue;
        }
        Parameters parameters(sequence.parameters);
        int value = 0;
        while (parameters.next(value)) {
            if (value == 0) {
                on = 0;
            } else if (value >= 1 && value <= 9) {
                // Bit n stands for SGR n: 4 sets bit 4, and 24 clears it again as 24 - 20.
                on |= 1u << value;
            } else if (value == 21) {
                on |= 1u << 4;
            } else if (value == 22) {
                on &= ~((1u << 1) | (1u << 2));
            } else if (value >= 23 && value <= 29) {
                on &= ~(1u << (value - 20));
            } else if (value == 38 || value == 48) {
                skip_extended_colour(parameters);
            }
        }
    }
    return on != 0;
}

void UpdateOutput::set_resets(std::string_view colours_reset, std::string_view attributes_reset) {
    resets_[0] = attributes_reset;
    resets_[1] = colours_reset;
    // Where the terminal takes them apart, curses resets one colour alone.
    resets_[2] = "\x1b[39m";
    resets_[3] = "\x1b[49m";
    held_.clear();
}

void UpdateOutput::take_update(std::string_view bytes, int lines, int columns, std::string& out) {
    if (!held_.empty()) {
        // The whole update is read, its own tail included; on `unknown` the held text stays for a
        // later call.
        const Need need = need_for(bytes);
        if (need == Need::reset) {
            out.append(held_);
            held_.clear();
        } else if (need == Need::none) {
            held_.clear();
        }
    }
    const size_t tail = trailing_reset(bytes);
    const std::string_view body = bytes.substr(0, bytes.size() - tail);
    // Held back only while the terminal differs from plain in its colours alone.
    if (tail > 0 && !leaves_attributes_on(body)) {
        append_shorter(body, lines, columns, out);
        // The new tail takes the place of any reset still held, so at most one run of resets
        // waits.
        held_.assign(bytes.substr(body.size()));
        return;
    }
    // An attribute left on would show in the next update, which `need_for` judges by colours, so
    // the reset goes out now with the rest.
    append_shorter(bytes, lines, columns, out);
    if (tail > 0) {
        held_.clear();
    }
}

void UpdateOutput::release(std::string& out) {
    out.append(held_);
    held_.clear();
}

size_t UpdateOutput::trailing_reset(std::string_view bytes) const {
    size_t end = bytes.size();
    bool found = true;
    // For bytes ending in ESC[39m ESC[49m the first turn takes 5 bytes, the second 5 more and the
    // third finds nothing: 10.
    while (found) {
        found = false;
        for (const std::string& reset : resets_) {
            // An empty text would match without moving `end`, and the loop would not finish.
            if (!reset.empty() && end >= reset.size() &&
                bytes.substr(end - reset.size(), reset.size()) == reset) {
                end -= reset.size();
                found = true;
                break;
            }
        }
    }
    return bytes.size() - end;
}

UpdateOutput::Need UpdateOutput::need_for(std::string_view bytes) const {
    // Kept across sequences, so ESC[37m and a later ESC[44m together set both.
    bool foreground = false;
    bool background = false;
    for (size_t at = 0; at < bytes.size(); ++at) {
        const char byte = bytes[at];
        if (byte == '\r' || byte == '\b' || byte == '\a') {
            continue;
        }
        if (byte == escape_character && at + 2 < bytes.size() &&
            (bytes[at + 1] == '(' || bytes[at + 1] == ')')) {
            at += 2; // a character set chosen
            continue;
        }
        if (!is_control_sequence(bytes, at)) {
            return Need::reset;
        }
        const ControlSequence sequence = read_control_sequence(bytes, at);
        if (sequence.length == 0) {
            return Need::reset;
        }
        at += sequence.length - 1;
        if (moves_only(sequence)) {
            continue;
        }
        if (sequence.final != 'm' || sequence.private_marker != '\0' || sequence.has_intermediate) {
            return Need::reset;
        }
        Parameters parameters(sequence.parameters);
        int value = 0;
        while (parameters.next(value)) {
            if (value == 0) {
                return Need::none;
            }
            foreground = foreground || is_foreground(value);
            background = background || is_background(value);
            if (value == 38 || value == 48) {
                skip_extended_colour(parameters);
            }
        }
        // One colour is not enough: the other would still be the last update's.
        if (foreground && background) {
            return Need::none;
        }
    }
    return Need::unknown;
}

} // namespace tessel
