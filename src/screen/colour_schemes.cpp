#include "screen/colour_schemes.h"

#include "screen/argument_number.h"

namespace tessel {

namespace {

constexpr int highest_scheme = highest_colour_scheme;

} // namespace

void apply_colour_scheme(ViewerState& v, int scheme) {
    if (scheme >= 0 && scheme <= highest_scheme) {
        v.colours = colour_scheme_table[scheme];
    }
}

bool take_command_line_option(ViewerState& v) {
    CommandLine& command_line = v.platform.command_line;
    // With no argument or several, the colours stay as they are and the run goes on.
    if (command_line.argument_count() != 1) {
        return true;
    }
    int32_t value = 0;
    // The value is tested only after a successful conversion. "$12" gives 18 and is accepted; "19"
    // and "-1" convert but lead to the message.
    if (convert_argument_number(command_line.argument(1), value) && value >= 0 &&
        value <= highest_scheme) {
        apply_colour_scheme(v, value & 0xFF);
        return true;
    }
    // The viewer has drawn nothing yet: the message stands below what the screen showed.
    ShortString message("\r\n");
    message.append("Valid colours 0..");
    message.append(decimal_text(highest_scheme));
    message.append("\r\n");
    v.platform.console.write_text(message);
    return false;
}

} // namespace tessel
