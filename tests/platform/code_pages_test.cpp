#include "common/code_page_tables.h"
#include "common/code_pages.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <optional>
#include <string>

namespace tessel {
namespace {

// The character the C library's iconv reads byte `byte` of page `name` as, or nothing.
std::optional<char32_t> iconv_glyph(const char* name, uint8_t byte) {
    iconv_t converter = iconv_open("UTF-32LE", name);
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "iconv has no " << name;
        return std::nullopt;
    }
    char in[1] = {static_cast<char>(byte)};
    unsigned char out[8] = {};
    char* in_at = in;
    char* out_at = reinterpret_cast<char*>(out);
    size_t in_left = 1;
    size_t out_left = sizeof out;
    const size_t result = iconv(converter, &in_at, &in_left, &out_at, &out_left);
    iconv_close(converter);
    if (result == static_cast<size_t>(-1) || sizeof out - out_left != 4) {
        return std::nullopt;
    }
    return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
}

TEST(CodePages, EveryPageReadsAsIconvReadsIt) {
    ASSERT_EQ(code_page_count(), generated::code_page_count);
    for (int index = 0; index < code_page_count(); ++index) {
        const CodePage& page = code_page_at(index);
        const char* name = generated::code_page_iconv_names[index];
        ASSERT_EQ(find_code_page(page.number), &page);
        for (int value = 0; value < 256; ++value) {
            const auto byte = static_cast<uint8_t>(value);
            const std::string where = name + (" byte " + std::to_string(value));
            if (value < 32 || value == 127) {
                // The pictures of the control codes, as code page 437 shows them; a picture
                // the page also holds in 128..255 (§ and ¶ in 850) is written as that byte.
                EXPECT_EQ(glyph_of(byte, page), glyph_of(byte)) << where;
                const int back = byte_of_glyph(glyph_of(byte, page), page);
                if (value != 0 && back != value) {
                    EXPECT_GE(back, 128) << where;
                    EXPECT_EQ(glyph_of(static_cast<uint8_t>(back), page), glyph_of(byte)) << where;
                }
                continue;
            }
            const std::optional<char32_t> expected = iconv_glyph(name, byte);
            if (!expected) {
                EXPECT_GE(value, 128) << where;
                EXPECT_FALSE(page_defines(byte, page)) << where;
                EXPECT_NE(byte_of_glyph(glyph_of(byte, page), page), value) << where;
                continue;
            }
            EXPECT_EQ(glyph_of(byte, page), *expected) << where;
            EXPECT_EQ(byte_of_glyph(*expected, page), value) << where;
            EXPECT_EQ(page_defines(byte, page), value >= 128) << where;
            const char stand_in = ascii_stand_in(byte, page);
            EXPECT_TRUE(stand_in >= 32 && stand_in < 127) << where;
        }
    }
}

TEST(CodePages, UnknownNumbersAndDefault) {
    EXPECT_EQ(find_code_page(0), nullptr);
    EXPECT_EQ(find_code_page(1252), nullptr);
    EXPECT_EQ(&code_page_or_437(0), &code_page_437());
    EXPECT_EQ(code_page_or_437(866).number, 866);
    EXPECT_EQ(code_page_at(0).number, default_code_page_number);
}

TEST(CodePages, LettersFoldAndStandInByPage) {
    struct Case {
        uint16_t page;
        char32_t small;
        char32_t capital; // 0: the letter folds to itself
        char stand_in;
    };
    const Case cases[] = {
        {866, U'а', U'А', 'a'}, {866, U'я', U'Я', 'a'}, {866, U'ё', U'Ё', 'e'},
        {866, U'ж', U'Ж', 'z'}, {737, U'ω', U'Ω', 'o'}, {737, U'ς', U'Σ', 's'},
        {737, U'ά', U'Ά', 'a'}, {737, U'ϊ', U'Ϊ', 'i'}, {857, U'ş', U'Ş', 's'},
        {857, U'ğ', U'Ğ', 'g'}, {857, U'ı', 0, 'i'},    {852, U'ł', U'Ł', 'l'},
        {852, U'ő', U'Ő', 'o'}, {852, U'ż', U'Ż', 'z'}, {852, U'ß', 0, 's'},
        {850, U'é', U'É', 'e'}, {850, U'ÿ', 0, 'y'},    {869, U'π', U'Π', 'p'},
    };
    for (const Case& c : cases) {
        const CodePage& page = *find_code_page(c.page);
        const int small = byte_of_glyph(c.small, page);
        ASSERT_GE(small, 128) << c.page << " " << static_cast<unsigned>(c.small);
        const int capital = c.capital != 0 ? byte_of_glyph(c.capital, page) : small;
        ASSERT_GE(capital, 128) << c.page << " " << static_cast<unsigned>(c.capital);
        EXPECT_EQ(folded(static_cast<uint8_t>(small), page), capital) << c.page;
        EXPECT_EQ(folded(static_cast<uint8_t>(capital), page), capital) << c.page;
        EXPECT_EQ(ascii_stand_in(static_cast<uint8_t>(small), page), c.stand_in) << c.page;
    }
    // Box drawing in another page stands in as in 437; 437 folds 'a'..'z' alone.
    const CodePage& cyrillic = *find_code_page(866);
    EXPECT_EQ(ascii_stand_in(static_cast<uint8_t>(byte_of_glyph(U'═', cyrillic)), cyrillic), '-');
    EXPECT_EQ(ascii_stand_in(static_cast<uint8_t>(byte_of_glyph(U'╬', cyrillic)), cyrillic), '+');
    EXPECT_EQ(ascii_stand_in(static_cast<uint8_t>(byte_of_glyph(U'▓', cyrillic)), cyrillic), '#');
    for (int byte = 0; byte < 256; ++byte) {
        const auto c = static_cast<uint8_t>(byte);
        EXPECT_EQ(folded(c, code_page_437()), c >= 'a' && c <= 'z' ? c - 32 : c) << byte;
    }
}

TEST(CodePages, OwnGlyphBeforeThePictureOfAControlCode) {
    const CodePage& western = *find_code_page(850);
    EXPECT_EQ(byte_of_glyph(U'§', western), 245);
    EXPECT_EQ(byte_of_glyph(U'§'), 21);
    // A look-alike maps only where the page lacks the character itself.
    EXPECT_EQ(byte_of_glyph(U'β', *find_code_page(737)), 153);
    EXPECT_EQ(byte_of_glyph(U'β', western), 225);
}

} // namespace
} // namespace tessel
