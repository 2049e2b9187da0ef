#include "book/web_page.h"

#include "common/code_pages.h"
#include "document/document_format.h"
#include "support/utf8.h"

namespace tessel {

namespace {

// A LEB128 number from `bytes` at `at`, moving `at` past it; nothing when it runs out.
std::optional<uint64_t> read_number(const Bytes& bytes, size_t& at) {
    uint64_t value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        if (at >= bytes.size()) {
            return std::nullopt;
        }
        const uint8_t byte = bytes[at++];
        // Each byte gives seven bits, lowest first, and its high bit says that more follow: AC 02
        // is 2Ch + (2 << 7) = 44 + 256 = 300. A number still unfinished after ten bytes is
        // refused.
        value |= static_cast<uint64_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) {
            return value;
        }
    }
    return std::nullopt;
}

// Passes over a constant expression (an offset): its instructions up to `end` (0Bh).
bool skip_expression(const Bytes& bytes, size_t& at, size_t limit) {
    while (at < limit) {
        const uint8_t op = bytes[at++];
        if (op == 0x0B) {
            return true;
        }
        // The operand's value is not needed, only its length, so the signed constants can be
        // passed over with the unsigned reader. Other instructions are refused, since their
        // operands are not known here.
        if (op == 0x41 || op == 0x42 || op == 0x23) { // i32.const, i64.const, global.get
            if (!read_number(bytes, at)) {
                return false;
            }
        } else {
            return false;
        }
    }
    return false;
}

constexpr uint8_t data_section_id = 11;
constexpr uint8_t data_count_section_id = 12;

// A signed LEB128 number from `bytes` at `at` (an i32.const's operand).
std::optional<int64_t> read_signed(const Bytes& bytes, size_t& at) {
    int64_t value = 0;
    int shift = 0;
    for (; shift < 64; shift += 7) {
        if (at >= bytes.size()) {
            return std::nullopt;
        }
        const uint8_t byte = bytes[at++];
        value |= static_cast<int64_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) {
            if (shift + 7 < 64 && (byte & 0x40) != 0) {
                value |= -(static_cast<int64_t>(1) << (shift + 7));
            }
            return value;
        }
    }
    return std::nullopt;
}

void append_number(Bytes& out, uint64_t value) {
    do {
        uint8_t byte = value & 0x7F;
        value >>= 7;
        out.push_back(value != 0 ? static_cast<uint8_t>(byte | 0x80) : byte);
    } while (value != 0);
}

void append_signed(Bytes& out, int64_t value) {
    for (;;) {
        const uint8_t byte = value & 0x7F;
        value >>= 7;
        const bool done = (value == 0 && (byte & 0x40) == 0) || (value == -1 && (byte & 0x40) != 0);
        out.push_back(done ? byte : static_cast<uint8_t>(byte | 0x80));
        if (done) {
            return;
        }
    }
}

std::optional<std::vector<ByteRange>> segments_of_section(const Bytes& bytes, size_t at,
                                                          size_t end) {
    std::vector<ByteRange> segments;
    const auto count = read_number(bytes, at);
    if (!count) {
        return std::nullopt;
    }
    for (uint64_t i = 0; i < *count; ++i) {
        const auto flags = read_number(bytes, at);
        if (!flags || *flags > 2) {
            return std::nullopt;
        }
        std::optional<uint64_t> memory = 0;
        if (*flags == 2 && !(memory = read_number(bytes, at))) { // the memory's index
            return std::nullopt;
        }
        std::optional<uint32_t> address;
        if (*flags != 1) {
            size_t p = at;
            std::optional<int64_t> place;
            if (*memory == 0 && p < end && bytes[p] == 0x41 && (place = read_signed(bytes, ++p)) &&
                p < end && bytes[p] == 0x0B) {
                address = static_cast<uint32_t>(*place); // i32.const PLACE end
            }
            if (!skip_expression(bytes, at, end)) {
                return std::nullopt;
            }
        }
        const auto size = read_number(bytes, at);
        if (!size || *size > end - at) {
            return std::nullopt;
        }
        segments.push_back(ByteRange{at, static_cast<size_t>(*size), address});
        at += static_cast<size_t>(*size);
    }
    return segments;
}

} // namespace

std::optional<std::vector<ByteRange>> data_segments_of_module(const Bytes& module) {
    static constexpr uint8_t magic[8] = {0x00, 'a', 's', 'm', 0x01, 0x00, 0x00, 0x00};
    if (module.size() < 8 || !std::equal(magic, magic + 8, module.begin())) {
        return std::nullopt;
    }
    size_t at = 8;
    std::vector<ByteRange> segments;
    while (at < module.size()) {
        const uint8_t id = module[at++];
        const auto size = read_number(module, at);
        // Compared with what is left, because adding a huge size to `at` could wrap around and
        // pass.
        if (!size || *size > module.size() - at) {
            return std::nullopt;
        }
        const size_t end = at + static_cast<size_t>(*size);
        if (id == data_section_id) {
            const auto found = segments_of_section(module, at, end);
            if (!found) {
                return std::nullopt;
            }
            segments.insert(segments.end(), found->begin(), found->end());
        }
        // Sections other than data are jumped over by their size, without a look at their
        // contents.
        at = end;
    }
    return segments;
}

std::optional<uint32_t> memory_address_of(const Bytes& module, size_t offset) {
    const auto segments = data_segments_of_module(module);
    if (!segments) {
        return std::nullopt;
    }
    for (const ByteRange& segment : *segments) {
        if (segment.address && offset >= segment.start && offset < segment.start + segment.size) {
            return static_cast<uint32_t>(*segment.address + (offset - segment.start));
        }
    }
    return std::nullopt;
}

std::optional<Bytes> module_with_segment(const Bytes& module, uint32_t address,
                                         const Bytes& bytes) {
    if (module.size() < 8) {
        return std::nullopt;
    }
    Bytes out(module.begin(), module.begin() + 8);
    size_t at = 8;
    bool added = false;
    while (at < module.size()) {
        const uint8_t id = module[at++];
        const auto size = read_number(module, at);
        if (!size || *size > module.size() - at) {
            return std::nullopt;
        }
        const size_t end = at + static_cast<size_t>(*size);
        Bytes content(module.begin() + static_cast<long>(at),
                      module.begin() + static_cast<long>(end));
        if (id == data_section_id || id == data_count_section_id) {
            size_t p = at;
            const auto count = read_number(module, p);
            if (!count) {
                return std::nullopt;
            }
            content.clear();
            append_number(content, *count + 1);
            content.insert(content.end(), module.begin() + static_cast<long>(p),
                           module.begin() + static_cast<long>(end));
            if (id == data_section_id) {
                content.push_back(0x00); // active, memory 0
                content.push_back(0x41); // i32.const
                append_signed(content, static_cast<int32_t>(address));
                content.push_back(0x0B);
                append_number(content, bytes.size());
                content.insert(content.end(), bytes.begin(), bytes.end());
                added = true;
            }
        }
        out.push_back(id);
        append_number(out, content.size());
        out.insert(out.end(), content.begin(), content.end());
        at = end;
    }
    if (!added) {
        return std::nullopt;
    }
    return out;
}

bool lies_in_one_segment(const std::vector<ByteRange>& segments, size_t start, size_t size,
                         const char* what, std::string& error) {
    for (const ByteRange& segment : segments) {
        // Ends are exclusive: in a segment of 500 bytes from 1000, 300 bytes from 1200 fit
        // exactly, and 301 do not.
        if (start >= segment.start && start + size <= segment.start + segment.size) {
            return true;
        }
    }
    error = std::string("the ") + what + " does not lie in one data segment of the module";
    return false;
}

std::string page_title(const Bytes& document, const CodePage& code_page) {
    std::string title;
    if (!document.empty() && is_header_line_start(document[0])) {
        for (size_t i = 1; i < document.size() && document[i] != 13; ++i) {
            const uint8_t c = document[i];
            if (c == '<') {
                title += "&lt;";
            } else if (c == '>') {
                title += "&gt;";
            } else if (c == '&') {
                title += "&amp;";
            } else {
                append_utf8(title, c == 9 || c < 32 ? U' ' : glyph_of(c, code_page));
            }
        }
    }
    const size_t first = title.find_first_not_of(' ');
    if (first == std::string::npos) {
        return "Tessel book";
    }
    return title.substr(first, title.find_last_not_of(' ') - first + 1);
}

std::string base64_of(const Bytes& bytes) {
    static constexpr char digits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    // Four digits for each group of three bytes, the last one counted even if incomplete: 4 bytes
    // give 8 digits.
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const uint32_t b0 = bytes[i];
        // Missing bytes count as zero in the group, and '=' stands for the digits they would have
        // filled. The single byte 4Dh splits into 19 and 16, which gives "TQ==".
        const uint32_t b1 = i + 1 < bytes.size() ? bytes[i + 1] : 0;
        const uint32_t b2 = i + 2 < bytes.size() ? bytes[i + 2] : 0;
        const uint32_t group = (b0 << 16) | (b1 << 8) | b2;
        text += digits[(group >> 18) & 63];
        text += digits[(group >> 12) & 63];
        text += i + 1 < bytes.size() ? digits[(group >> 6) & 63] : '=';
        text += i + 2 < bytes.size() ? digits[group & 63] : '=';
    }
    return text;
}

std::optional<std::string> fill_page(const std::string& page, const Bytes& module,
                                     const std::string& title, std::string& error) {
    struct Part {
        std::string marker;
        std::string text;
        size_t at = 0;
    };
    Part parts[] = {{"@TESSEL_TITLE@", title}, {"@TESSEL_MODULE@", base64_of(module)}};
    for (Part& part : parts) {
        // Both places are taken from the unfilled template. A marker that is missing or occurs
        // twice is an error, as there would be no single place to fill.
        part.at = page.find(part.marker);
        if (part.at == std::string::npos ||
            page.find(part.marker, part.at + 1) != std::string::npos) {
            error = "the page template must hold the marker " + part.marker + " exactly once";
            return std::nullopt;
        }
    }
    // Filled from the end, so that the text put in never moves or holds a marker looked for.
    if (parts[0].at < parts[1].at) {
        // With markers at 40 and 900, the one at 900 is replaced first, and 40 is still right
        // afterwards.
        std::swap(parts[0], parts[1]);
    }
    std::string filled = page;
    for (const Part& part : parts) {
        filled.replace(part.at, part.marker.size(), part.text);
    }
    return filled;
}

} // namespace tessel
