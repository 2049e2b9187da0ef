#include "source/source_text.h"

#include "support/number_text.h"

#include <algorithm>

namespace tessel {

namespace {

// The character of well-formed UTF-8 at `at`, which moves past it.
char32_t next_character(const std::string& text, size_t& at) {
    const auto lead = static_cast<uint8_t>(text[at++]);
    if (lead < 0x80) {
        return lead;
    }
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    char32_t value = lead & (length == 4 ? 0x07 : length == 3 ? 0x0F : 0x1F);
    for (size_t i = 1; i < length; ++i) {
        value = (value << 6) | (static_cast<uint8_t>(text[at++]) & 0x3F);
    }
    return value;
}

} // namespace

void SourceLines::add(const std::string& utf8) {
    constexpr size_t piece_size = 1024 * 1024;
    if (pieces_.empty() || pieces_.back().size() + utf8.size() + 1 > pieces_.back().capacity()) {
        pieces_.emplace_back().reserve(std::max(piece_size, utf8.size() + 1));
    }
    pieces_.back() += utf8;
    pieces_.back().push_back('\n');
    ++count_;
}

void SourceLines::for_each(const std::function<void(const SourceLine&)>& visit) const {
    SourceLine line;
    uint32_t number = 0;
    for (const std::string& piece : pieces_) {
        for (size_t at = 0; at < piece.size(); ++at) {
            line.number = ++number;
            line.text.clear();
            while (piece[at] != '\n') {
                line.text.push_back(next_character(piece, at));
            }
            visit(line);
        }
    }
}

void SourceLines::release() {
    pieces_.clear();
    pieces_.shrink_to_fit();
    count_ = 0;
}

std::u32string characters_of_line(const std::string& utf8) {
    std::u32string text;
    for (size_t at = 0; at < utf8.size();) {
        text.push_back(next_character(utf8, at));
    }
    return text;
}

void decode_source(const Bytes& source, Diagnostics& diagnostics,
                   const std::function<void(uint32_t, const std::string&)>& each_line) {
    std::string line;
    uint32_t number = 1;
    size_t characters = 0; // of the line so far
    size_t at = 0;
    if (source.size() >= 3 && source[0] == 0xEF && source[1] == 0xBB && source[2] == 0xBF) {
        at = 3;
    }
    bool line_open = false;
    while (at < source.size()) {
        const uint8_t byte = source[at];
        if (byte == '\n') {
            each_line(number, line);
            ++number;
            line.clear();
            characters = 0;
            line_open = false;
            ++at;
            continue;
        }
        line_open = true;
        const Origin here{number, static_cast<uint32_t>(characters + 1)};
        if (byte == '\r') {
            if (at + 1 < source.size() && source[at + 1] == '\n') {
                ++at;
                continue;
            }
            diagnostics.error(here, "a CR that ends no line: lines end with LF or CR LF");
            ++at;
            continue;
        }
        char32_t code_point = 0;
        const size_t length = decode_one(source, at, code_point);
        if (length == 0) {
            diagnostics.error(here, "byte " + two_hex_digits(byte) +
                                        "h is not UTF-8: a source text is written in UTF-8");
            ++at;
            while (at < source.size() && (source[at] & 0xC0) == 0x80) {
                ++at;
            }
            continue;
        }
        if (characters == most_line_characters) {
            diagnostics.error(here, "this line passes " + with_thousands(most_line_characters) +
                                        " characters here, the most that a source line may "
                                        "have; the rest of the line is left out");
            while (at < source.size() && source[at] != '\n') {
                ++at;
            }
            continue;
        }
        line.append(reinterpret_cast<const char*>(&source[at]), length);
        ++characters;
        at += length;
    }
    if (line_open) {
        each_line(number, line);
    }
}

} // namespace tessel
