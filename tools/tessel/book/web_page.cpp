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
        if (*flags == 2 && !read_number(bytes, at)) { // the memory's index
            return std::nullopt;
        }
        if (*flags != 1 && !skip_expression(bytes, at, end)) {
            return std::nullopt;
        }
        const auto size = read_number(bytes, at);
        if (!size || *size > end - at) {
            return std::nullopt;
        }
        segments.push_back(ByteRange{at, static_cast<size_t>(*size)});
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
        at = end;
    }
    return segments;
}

bool lies_in_one_segment(const std::vector<ByteRange>& segments, size_t start, size_t size,
                         const char* what, std::string& error) {
    for (const ByteRange& segment : segments) {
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
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const uint32_t b0 = bytes[i];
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
        part.at = page.find(part.marker);
        if (part.at == std::string::npos ||
            page.find(part.marker, part.at + 1) != std::string::npos) {
            error = "the page template must hold the marker " + part.marker + " exactly once";
            return std::nullopt;
        }
    }
    // Filled from the end, so that the text put in never moves or holds a marker looked for.
    if (parts[0].at < parts[1].at) {
        std::swap(parts[0], parts[1]);
    }
    std::string filled = page;
    for (const Part& part : parts) {
        filled.replace(part.at, part.marker.size(), part.text);
    }
    return filled;
}

} // namespace tessel
