#pragma once
// The integer conversion of a command-line argument: leading blanks, an optional sign, then
// decimal digits or "$" and hexadecimal digits, up to the end of the argument.

#include "common/digits.h"
#include "common/short_string.h"

#include <cstdint>

namespace tessel {

// Converts the whole of `text` to a signed 32-bit number. False when a character is left over,
// no digit is given, a decimal value lies outside -2147483648..2147483647 or a hexadecimal
// value needs more than 32 bits; `value` is then unchanged. A 32-bit hexadecimal value is
// taken as signed ($FFFFFFFF is -1), and the sign applies to the whole value in both forms.
bool convert_argument_number(const ShortString& text, int32_t& value);

} // namespace tessel
