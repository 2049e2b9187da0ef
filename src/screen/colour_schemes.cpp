/*
 * Picks the viewer's three colour attributes from a fixed table, by a number given as the only
 * command-line argument. The option reader's result tells the caller whether the run may go on.
 */
#include "screen/colour_schemes.h"

#include "screen/argument_number.h"

namespace tessel {

namespace {

// The table size, both range tests and the message take their limit from this value, so adding a
// scheme means raising it together with the new row.
constexpr int highest_scheme = 18;

// Normal, highlight and bar attribute of schemes 0..18.
constexpr ColourTriple colour_schemes[highest_scheme + 1] = {
    {0x07, 0x0E, 0x70}, {0x07, 0x0C, 0x80}, {0x07, 0x0C, 0x40}, {0x07, 0x0E, 0x80},
    {0x07, 0x0F, 0x1E}, {0x0F, 0x0E, 0x4F}, {0x02, 0x03, 0x80}, {0x0E, 0x0F, 0x1F},
    {0x03, 0x0F, 0x90}, {0x03, 0x0F, 0x30}, {0x1F, 0x1E, 0x90}, {0x1F, 0x1E, 0x70},
    {0x1F, 0x1E, 0x30}, {0x1E, 0x1F, 0x70}, {0x1A, 0x1F, 0x90}, {0x9F, 0x9E, 0x70},
    {0x5E, 0x5F, 0x40}, {0x8F, 0x8E, 0x70}, {0x6E, 0x6F, 0x40},
};

} // namespace

void apply_colour_scheme(ViewerState& v, int scheme) {
    if (scheme >= 0 && scheme <= highest_scheme) {
        v.colours = colour_schemes[scheme];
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
