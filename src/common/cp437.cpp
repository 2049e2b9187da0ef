// Code page 437: the glyph table, its reverse, and the ASCII stand-ins.

#include "common/cp437.h"

#include <array>
#include <cstddef>

namespace tessel {

namespace {

// The glyph of every byte. Byte 0 shows as a blank, like the space.
constexpr std::array<char32_t, 256> glyphs = {
    // 0..31: the pictures the PC screen shows for the control codes.
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
    // 32..127: ASCII, and the house at 127.
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',
    // 128..175: accented letters, currency, punctuation.
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    // 176..223: shades, box drawing, blocks.
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    // 224..255: Greek letters and mathematics; 255 is the no-break space.
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■',
    U'\u00A0'};
static_assert(glyphs[127] == U'⌂' && glyphs[128] == U'Ç' && glyphs[176] == U'░' &&
                  glyphs[224] == U'α' && glyphs[255] == U'\u00A0',
              "the glyph table has one entry per byte");

// Characters that look like a glyph of the table and are typed in its place: Greek beta for
// the sharp s, Greek mu for the micro sign, the ohm sign, the n-ary sum, the element sign,
// the phi symbol and the empty set.
struct Alias {
    char32_t code_point;
    uint8_t byte;
};
constexpr std::array<Alias, 7> aliases = {{
    {U'\u03B2', 225}, // β
    {U'\u03BC', 230}, // μ
    {U'\u2126', 234}, // Ω (ohm sign)
    {U'\u2211', 228}, // ∑
    {U'\u03D5', 237}, // ϕ
    {U'\u2205', 237}, // ∅
    {U'\u2208', 238}, // ∈
}};

struct Entry {
    char32_t code_point;
    uint8_t byte;
};

// The bytes outside ASCII (1..31, 127..255) ordered by glyph, for a binary search.
constexpr int reverse_count = 31 + 129;
constexpr std::array<Entry, reverse_count> make_reverse() {
    std::array<Entry, reverse_count> entries{};
    int count = 0;
    for (int byte = 1; byte < 256; ++byte) {
        if (byte >= 32 && byte < 127) {
            continue;
        }
        Entry entry{glyphs[static_cast<std::size_t>(byte)], static_cast<uint8_t>(byte)};
        int at = count++;
        while (at > 0 && entries[static_cast<std::size_t>(at - 1)].code_point > entry.code_point) {
            entries[static_cast<std::size_t>(at)] = entries[static_cast<std::size_t>(at - 1)];
            --at;
        }
        entries[static_cast<std::size_t>(at)] = entry;
    }
    return entries;
}
constexpr std::array<Entry, reverse_count> reverse = make_reverse();

constexpr bool glyphs_are_distinct() {
    for (std::size_t i = 1; i < reverse.size(); ++i) {
        if (reverse[i - 1].code_point == reverse[i].code_point) {
            return false;
        }
    }
    return true;
}
static_assert(glyphs_are_distinct(), "every byte but 0 has a glyph of its own");

// The ASCII stand-ins of bytes 0..31 and 128..255 (32..126 stand for themselves).
constexpr std::array<char, 32> low_stand_ins = {
    ' ', 'o', 'o', '*', '*', '*', '*', '*', '#', 'o', 'o', '?', '?', '?', '?', '*',
    '>', '<', '|', '!', 'P', 'S', '-', '|', '^', 'v', '>', '<', 'L', '-', '^', 'v'};
constexpr std::array<char, 128> high_stand_ins = {
    // 128..175
    'C', 'u', 'e', 'a', 'a', 'a', 'a', 'c', 'e', 'e', 'e', 'i', 'i', 'i', 'A', 'A', //
    'E', 'a', 'A', 'o', 'o', 'o', 'u', 'u', 'y', 'O', 'U', 'c', 'L', 'Y', 'P', 'f', //
    'a', 'i', 'o', 'u', 'n', 'N', 'a', 'o', '?', '-', '-', '?', '?', '!', '<', '>', //
    // 176..223: shades and blocks as '#', lines as '|' and '-', corners and crossings as '+'.
    '#', '#', '#', '|', '+', '+', '+', '+', '+', '+', '|', '+', '+', '+', '+', '+', //
    '+', '+', '+', '+', '-', '+', '+', '+', '+', '+', '+', '+', '+', '-', '+', '+', //
    '+', '+', '+', '+', '+', '+', '+', '+', '+', '+', '+', '#', '#', '#', '#', '#', //
    // 224..255
    'a', 'B', 'G', 'p', 'S', 's', 'u', 't', 'F', 'O', 'O', 'd', '8', 'f', 'e', 'n', //
    '=', '+', '>', '<', '|', '|', '/', '~', 'o', '.', '.', 'v', 'n', '2', '#', ' '};
static_assert(high_stand_ins[176 - 128] == '#' && high_stand_ins[255 - 128] == ' ',
              "the stand-in table has one entry per byte");

} // namespace

char32_t glyph_of(uint8_t byte) {
    return glyphs[byte];
}

int byte_of_glyph(char32_t code_point) {
    if (code_point >= 32 && code_point < 127) {
        return static_cast<int>(code_point);
    }
    std::size_t low = 0;
    std::size_t high = reverse.size();
    while (low < high) {
        std::size_t middle = (low + high) / 2;
        if (reverse[middle].code_point < code_point) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    if (low < reverse.size() && reverse[low].code_point == code_point) {
        return reverse[low].byte;
    }
    for (const Alias& alias : aliases) {
        if (alias.code_point == code_point) {
            return alias.byte;
        }
    }
    return -1;
}

char ascii_stand_in(uint8_t byte) {
    if (byte < 32) {
        return low_stand_ins[byte];
    }
    if (byte < 127) {
        return static_cast<char>(byte);
    }
    if (byte == 127) {
        return '^';
    }
    return high_stand_ins[byte - 128u];
}

} // namespace tessel
