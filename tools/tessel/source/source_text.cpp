#include "source/source_text.h"

#include "support/number_text.h"

namespace tessel {

std::vector<SourceLine> decode_source(const Bytes& source, Diagnostics& diagnostics) {
    std::vector<SourceLine> lines;
    SourceLine line;
    size_t at = 0;
    if (source.size() >= 3 && source[0] == 0xEF && source[1] == 0xBB && source[2] == 0xBF) {
        at = 3;
    }
    bool line_open = false;
    while (at < source.size()) {
        const uint8_t byte = source[at];
        if (byte == '\n') {
            lines.push_back(std::move(line));
            line = SourceLine{static_cast<uint32_t>(lines.size() + 1), {}};
            line_open = false;
            ++at;
            continue;
        }
        line_open = true;
        const Origin here{line.number, static_cast<uint32_t>(line.text.size() + 1)};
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
        line.text.push_back(code_point);
        at += length;
    }
    if (line_open) {
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace tessel
