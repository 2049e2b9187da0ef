// The code pages: the glyphs every page shares, the generated glyphs of 128..255, the
// capitals and the ASCII stand-ins worked out from them, and the look-ups.

#include "common/code_pages.h"

#include "common/code_page_tables.h"

#include <array>
#include <cstddef>

namespace tessel {

namespace {

// The glyphs of 0..127 in every page. Byte 0 shows as a blank, like the space.
constexpr std::array<char32_t, 128> low_glyphs = {
    // 0..31: the pictures the PC screen shows for the control codes.
    U' ',
    U'☺',
    U'☻',
    U'♥',
    U'♦',
    U'♣',
    U'♠',
    U'•',
    U'◘',
    U'○',
    U'◙',
    U'♂',
    U'♀',
    U'♪',
    U'♫',
    U'☼',
    U'►',
    U'◄',
    U'↕',
    U'‼',
    U'¶',
    U'§',
    U'▬',
    U'↨',
    U'↑',
    U'↓',
    U'→',
    U'←',
    U'∟',
    U'↔',
    U'▲',
    U'▼',
    // 32..127: ASCII, and the house at 127.
    U' ',
    U'!',
    U'"',
    U'#',
    U'$',
    U'%',
    U'&',
    U'\'',
    U'(',
    U')',
    U'*',
    U'+',
    U',',
    U'-',
    U'.',
    U'/',
    U'0',
    U'1',
    U'2',
    U'3',
    U'4',
    U'5',
    U'6',
    U'7',
    U'8',
    U'9',
    U':',
    U';',
    U'<',
    U'=',
    U'>',
    U'?',
    U'@',
    U'A',
    U'B',
    U'C',
    U'D',
    U'E',
    U'F',
    U'G',
    U'H',
    U'I',
    U'J',
    U'K',
    U'L',
    U'M',
    U'N',
    U'O',
    U'P',
    U'Q',
    U'R',
    U'S',
    U'T',
    U'U',
    U'V',
    U'W',
    U'X',
    U'Y',
    U'Z',
    U'[',
    U'\\',
    U']',
    U'^',
    U'_',
    U'`',
    U'a',
    U'b',
    U'c',
    U'd',
    U'e',
    U'f',
    U'g',
    U'h',
    U'i',
    U'j',
    U'k',
    U'l',
    U'm',
    U'n',
    U'o',
    U'p',
    U'q',
    U'r',
    U's',
    U't',
    U'u',
    U'v',
    U'w',
    U'x',
    U'y',
    U'z',
    U'{',
    U'|',
    U'}',
    U'~',
    U'⌂',
};
static_assert(low_glyphs[127] == U'⌂', "the glyph table has one entry per byte");

// The ASCII stand-ins of bytes 0..31 in every page and of 128..255 in code page 437 (32..126
// stand for themselves).
constexpr std::array<char, 32> low_stand_ins = {
    ' ', 'o', 'o', '*', '*', '*', '*', '*', '#', 'o', 'o', '?', '?', '?', '?', '*',
    '>', '<', '|', '!', 'P', 'S', '-', '|', '^', 'v', '>', '<', 'L', '-', '^', 'v'};
constexpr std::array<char, 128> stand_ins_437 = {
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
static_assert(stand_ins_437[176 - 128] == '#' && stand_ins_437[255 - 128] == ' ',
              "the stand-in table has one entry per byte");

// Characters that look like a glyph and are typed in its place: Greek beta for the sharp s,
// Greek mu for the micro sign, the ohm sign, the n-ary sum, the element sign, the phi symbol
// and the empty set. A page that has the character itself takes it as it is.
struct Alias {
    char32_t code_point;
    char32_t glyph;
};
constexpr std::array<Alias, 7> aliases = {{
    {U'\u03B2', U'ß'},
    {U'\u03BC', U'µ'},
    {U'\u2126', U'Ω'},
    {U'\u2211', U'Σ'},
    {U'\u03D5', U'φ'},
    {U'\u2205', U'φ'},
    {U'\u2208', U'ε'},
}};

// The capital of a small letter of the Latin, Greek and Cyrillic alphabets the pages hold,
// or the character itself. Letters without a capital (ß, ı, ĸ, ŉ) stay as they are.
constexpr char32_t capital_of(char32_t c) {
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7) || (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) ||
        (c >= 0x430 && c <= 0x44F)) {
        return c - 0x20; // Latin-1, Greek, Cyrillic: the capitals 32 below
    }
    if (c == 0xFF) {
        return 0x178;
    }
    if (c >= 0x450 && c <= 0x45F) {
        return c - 0x50; // ѐ..џ
    }
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) {
        return c != 0x131 && c % 2 == 1 ? c - 1 : c; // pairs from an even capital
    }
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) {
        return c % 2 == 0 ? c - 1 : c; // pairs from an odd capital
    }
    switch (c) {
    case 0x3C2:
        return 0x3A3; // ς
    case 0x3AC:
        return 0x386; // ά
    case 0x3AD:
    case 0x3AE:
    case 0x3AF:
        return c - 0x25; // έ ή ί
    case 0x3CC:
        return 0x38C; // ό
    case 0x3CD:
    case 0x3CE:
        return c - 0x3F; // ύ ώ
    default:
        return c;
    }
}

// Letters written with their marks left off, for U+00C0..U+017F.
constexpr char latin_letters[] = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty"
                                 "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlL"
                                 "lLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
// The Latin letter a reader of an ASCII terminal sees for U+0391..U+03A9 and for
// U+0410..U+042F (the small letters take the small forms), and for U+0400..U+040F. U+03A2
// is no letter: its place serves the final sigma, U+03C2.
constexpr char greek_letters[] = "ABGDEZHOIKLMNXOPRSSTYFXPO";
constexpr char cyrillic_letters[] = "ABVGDEZZIJKLMNOPRSTUFHCCSS'Y'EUA";
constexpr char cyrillic_extra_letters[] = "EEDGESIIJLNCKIUD";
// Signs of U+00A0..U+00BF.
constexpr char latin_signs[] = " !cL*Y|S\"ca<--R-o+23'uP.,1o>423?";

constexpr char small_of(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

// The stand-in of a glyph outside code page 437's own table: the letter without its mark,
// Greek and Cyrillic letters by their Latin ones, lines as '-' and '|', corners and crossings
// as '+', shades and blocks as '#'.
constexpr char stand_in_of_glyph(char32_t c) {
    if (c >= 0xA0 && c <= 0xBF) {
        return latin_signs[c - 0xA0];
    }
    if (c >= 0xC0 && c <= 0x17F) {
        return latin_letters[c - 0xC0];
    }
    if (c >= 0x391 && c <= 0x3A9) {
        return greek_letters[c - 0x391];
    }
    if (c >= 0x3B1 && c <= 0x3C9) {
        return small_of(greek_letters[c - 0x3B1]);
    }
    if (c >= 0x400 && c <= 0x40F) {
        return cyrillic_extra_letters[c - 0x400];
    }
    if (c >= 0x410 && c <= 0x42F) {
        return cyrillic_letters[c - 0x410];
    }
    if (c >= 0x430 && c <= 0x44F) {
        return small_of(cyrillic_letters[c - 0x430]);
    }
    if (c >= 0x450 && c <= 0x45F) {
        return small_of(cyrillic_extra_letters[c - 0x450]);
    }
    if (c >= 0x386 && c <= 0x3CE) { // Greek letters with marks
        const char32_t capital = capital_of(c);
        const char32_t bases[] = {0x391, 0, 0x395, 0x397, 0x399, 0, 0x39F, 0, 0x3A5, 0x3A9};
        if (capital >= 0x386 && capital <= 0x38F && bases[capital - 0x386] != 0) {
            const char letter = greek_letters[bases[capital - 0x386] - 0x391];
            return capital == c ? letter : small_of(letter);
        }
        if (c == 0x3AA || c == 0x3CA) {
            return c == 0x3AA ? 'I' : 'i';
        }
        if (c == 0x3AB || c == 0x3CB) {
            return c == 0x3AB ? 'Y' : 'y';
        }
        return c == 0x3C2 ? 's' : '?';
    }
    if (c == 0x2500 || c == 0x2501 || c == 0x2550 || c == 0x2017) {
        return '-';
    }
    if (c == 0x2502 || c == 0x2503 || c == 0x2551) {
        return '|';
    }
    if (c >= 0x2500 && c <= 0x257F) {
        return '+';
    }
    if ((c >= 0x2580 && c <= 0x259F) || c == 0x25A0) {
        return '#';
    }
    switch (c) {
    case 0x2DD:
    case 0x2DB:
    case 0x2C7:
    case 0x2D8:
    case 0x2D9:
    case 0x384:
    case 0x385:
    case 0x2015:
    case 0x2018:
    case 0x2019:
        return '\'';
    case 0x2116:
        return 'N';
    case 0x2219:
    case 0x2022:
        return '.';
    case 0x221A:
        return 'v';
    case 0x2265:
        return '>';
    case 0x2264:
        return '<';
    case 0x2248:
        return '~';
    case 0x207F:
        return 'n';
    case 0x20AC:
        return 'E';
    case 0x192:
        return 'f';
    case 0x20A7:
        return 'P';
    case 0x2310:
        return '-';
    default:
        return '?';
    }
}

constexpr int page_count = generated::code_page_count;

constexpr CodePage make_page(int index) {
    CodePage page{};
    page.number = generated::code_page_numbers[index];
    const char32_t* glyphs = generated::code_page_high_glyphs[index];
    const bool is_437 = page.number == 437;
    for (int byte = 0; byte < 128; ++byte) {
        page.high_glyphs[byte] = glyphs[byte];
        page.capitals[byte] = static_cast<uint8_t>(128 + byte);
        page.high_stand_ins[byte] = is_437 ? stand_ins_437[static_cast<std::size_t>(byte)]
                                           : stand_in_of_glyph(glyphs[byte]);
        // In code page 437 Find folds 'a'..'z' alone.
        const char32_t capital = capital_of(glyphs[byte]);
        if (is_437 || glyphs[byte] == 0 || capital == glyphs[byte]) {
            continue;
        }
        for (int other = 0; other < 128; ++other) {
            if (glyphs[other] == capital) {
                page.capitals[byte] = static_cast<uint8_t>(128 + other);
            }
        }
    }
    return page;
}

constexpr std::array<CodePage, page_count> make_pages() {
    std::array<CodePage, page_count> pages{};
    for (int i = 0; i < page_count; ++i) {
        pages[static_cast<std::size_t>(i)] = make_page(i);
    }
    return pages;
}

constexpr std::array<CodePage, page_count> pages = make_pages();
static_assert(pages[0].number == default_code_page_number, "auto tries code page 437 first");

constexpr bool stand_ins_are_printable() {
    for (const CodePage& page : pages) {
        for (const char c : page.high_stand_ins) {
            if (c < 32 || c > 126) {
                return false;
            }
        }
    }
    return true;
}
static_assert(stand_ins_are_printable(), "every stand-in is printable ASCII");

int exact_byte_of_glyph(char32_t code_point, const CodePage& page) {
    if (code_point >= 32 && code_point < 127) {
        return static_cast<int>(code_point);
    }
    // A page's own glyph first: 850's § is its byte 245, not the picture of byte 21.
    for (int byte = 0; byte < 128; ++byte) {
        if (page.high_glyphs[byte] == code_point && code_point != 0) {
            return 128 + byte;
        }
    }
    for (int byte = 1; byte < 128; ++byte) {
        if (byte == 32) {
            byte = 127;
        }
        if (low_glyphs[static_cast<std::size_t>(byte)] == code_point) {
            return byte;
        }
    }
    return -1;
}

} // namespace

const CodePage& code_page_437() {
    return pages[0];
}

int code_page_count() {
    return page_count;
}

const CodePage& code_page_at(int index) {
    return pages[static_cast<std::size_t>(index)];
}

const CodePage* find_code_page(uint16_t number) {
    for (const CodePage& page : pages) {
        if (page.number == number) {
            return &page;
        }
    }
    return nullptr;
}

const CodePage& code_page_or_437(uint16_t number) {
    const CodePage* page = find_code_page(number);
    return page != nullptr ? *page : code_page_437();
}

bool page_defines(uint8_t byte, const CodePage& page) {
    return byte >= 128 && page.high_glyphs[byte - 128] != 0;
}

char32_t glyph_of(uint8_t byte, const CodePage& page) {
    if (byte < 128) {
        return low_glyphs[byte];
    }
    const char32_t glyph = page.high_glyphs[byte - 128];
    return glyph != 0 ? glyph : code_page_437().high_glyphs[byte - 128];
}

int byte_of_glyph(char32_t code_point, const CodePage& page) {
    const int byte = exact_byte_of_glyph(code_point, page);
    if (byte >= 0) {
        return byte;
    }
    for (const Alias& alias : aliases) {
        if (alias.code_point == code_point) {
            return exact_byte_of_glyph(alias.glyph, page);
        }
    }
    return -1;
}

char ascii_stand_in(uint8_t byte, const CodePage& page) {
    if (byte < 32) {
        return low_stand_ins[byte];
    }
    if (byte < 127) {
        return static_cast<char>(byte);
    }
    if (byte == 127) {
        return '^';
    }
    if (!page_defines(byte, page)) {
        return stand_ins_437[byte - 128u];
    }
    return page.high_stand_ins[byte - 128];
}

} // namespace tessel
