#include "platform/terminal/glyphs.h"

#include "common/cp437.h"

#include <cstring>
#include <cwchar>
#include <langinfo.h>

namespace tessel {

bool locale_is_utf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr &&
           (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

wchar_t screen_glyph(uint8_t byte, bool utf8) {
    if (utf8) {
        auto glyph = static_cast<wchar_t>(glyph_of(byte));
        if (wcwidth(glyph) == 1) {
            return glyph;
        }
    }
    return static_cast<wchar_t>(static_cast<unsigned char>(ascii_stand_in(byte)));
}

int encode_utf8(char32_t code_point, char* out) {
    if (code_point < 0x80) {
        out[0] = static_cast<char>(code_point);
        return 1;
    }
    if (code_point < 0x800) {
        out[0] = static_cast<char>(0xC0 | (code_point >> 6));
        out[1] = static_cast<char>(0x80 | (code_point & 0x3F));
        return 2;
    }
    // U+2592 comes here: its bits split into 2h, 16h and 12h, giving E2 96 92.
    if (code_point < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (code_point >> 12));
        out[1] = static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (code_point & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (code_point >> 18));
    out[1] = static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (code_point & 0x3F));
    return 4;
}

} // namespace tessel
