#include "source/source_writer.h"

#include "book/colour_schemes.h"
#include "book/document_limits.h"
#include "book/document_shape.h"
#include "common/code_pages.h"
#include "document/link_target.h"
#include "source/source_text.h"
#include "support/number_text.h"

#include <map>
#include <set>
#include <vector>

namespace tessel {

namespace {

// Style codes and links get forms of their own only in the body; in a title or an address the same
// bytes go the way of ordinary characters.
enum class Place { body, title, address };

// One piece of a source line; a lone backslash is doubled only where a markup character
// follows it.
struct Piece {
    std::string text;
    bool backslash = false;
    bool raw_bytes = false; // a {byte ...} form that more bytes may join
    std::vector<int> bytes;
};

// Collects one line and hands it over in finish, which empties it for the next, so a single object
// serves the title, the address and the body lines in turn.
class LineWriter {
  public:
    void text(std::string piece) {
        Piece added;
        added.text = std::move(piece);
        pieces_.push_back(std::move(added));
    }
    void raw(uint8_t byte) {
        // Neighbouring raw bytes share a form: 0 and 255 give {byte 0 255}.
        if (pieces_.empty() || !pieces_.back().raw_bytes) {
            pieces_.emplace_back();
            pieces_.back().raw_bytes = true;
        }
        pieces_.back().bytes.push_back(byte);
    }
    void backslash() {
        text("\\");
        pieces_.back().backslash = true;
    }
    // The finished text. `protect_ends`: a blank at the end (which editors drop), and at the
    // start of a directive's text (which the directive skips), becomes {byte 32}.
    // `in_group`: the text ends where its group's '}' follows.
    std::string finish(bool protect_start, bool protect_end, bool in_group = false) {
        // Only the outermost blank needs changing: 'a' and two blanks become 'a {byte 32}', which
        // no longer ends in a blank. The test works because write_byte adds a blank as a piece of
        // its own.
        if (protect_end && !pieces_.empty() && pieces_.back().text == " ") {
            pieces_.back() = {};
            pieces_.back().raw_bytes = true;
            pieces_.back().bytes.push_back(32);
        }
        // A lone blank was already changed above and has no text left, so it is not changed twice.
        if (protect_start && !pieces_.empty() && pieces_.front().text == " ") {
            pieces_.front() = {};
            pieces_.front().raw_bytes = true;
            pieces_.front().bytes.push_back(32);
        }
        // One entry for each piece, so the two lists share an index. All texts must exist before
        // they are joined, since a backslash looks at the first character of the next one.
        std::vector<std::string> texts;
        for (const Piece& piece : pieces_) {
            if (!piece.raw_bytes) {
                texts.push_back(piece.text);
                continue;
            }
            std::string form = "{byte";
            for (const int byte : piece.bytes) {
                form += " " + std::to_string(byte);
            }
            texts.push_back(form + "}");
        }
        std::string line;
        for (size_t i = 0; i < texts.size(); ++i) {
            const bool markup_follows =
                i + 1 < texts.size()
                    ? !texts[i + 1].empty() &&
                          std::string("{}\\@").find(texts[i + 1][0]) != std::string::npos
                    : in_group;
            // Before an escaped brace the result is three backslashes and the brace; before a
            // letter the backslash stays single.
            if (pieces_[i].backslash && markup_follows) {
                line += "\\\\";
            } else {
                line += texts[i];
            }
        }
        pieces_.clear();
        return line;
    }

  private:
    std::vector<Piece> pieces_;
};

// Bytes that stand for their glyph in a source and come back as the same byte.
bool has_glyph_form(uint8_t byte, const CodePage& page) {
    if (byte == 0 || byte == 255) {
        return false;
    }
    return byte_of_glyph(glyph_of(byte, page), page) == byte;
}

char style_letter(uint8_t code) {
    switch (code) {
    case underline_on_code:
    case underline_off_code:
        return 'u';
    case bold_on_code:
    case bold_off_code:
        return 'b';
    default:
        return 'i';
    }
}
uint8_t off_code_of(uint8_t on) {
    for (const EmphasisKind& kind : emphasis_kinds) {
        if (kind.on_code == on) {
            return kind.off_code;
        }
    }
    return italic_off_code;
}
bool is_on_code(uint8_t c) {
    return is_emphasis_on(c);
}

class SourceWriter {
  public:
    SourceWriter(const Bytes& document, const DocumentShape& shape, const CodePage& page)
        : document_(document), page_(page) {
        for (const size_t marker : shape.markers) {
            const LinkNumber number = link_number_at(document, marker);
            const std::string digits(document.begin() + static_cast<long>(marker) + 1,
                                     document.begin() +
                                         static_cast<long>(marker + 1 + number.digit_count));
            if (number.digit_count > 0 && number.value >= 1 && number.value <= shape.line_count() &&
                digits == std::to_string(number.value)) {
                add_link(marker, "line-" + std::to_string(number.value));
                targets_.insert(number.value);
            }
        }
    }
    // A writer whose links are given one by one.
    SourceWriter(const Bytes& document, const CodePage& page) : document_(document), page_(page) {}

    // The link at `marker` is written as {link NAME}.
    void add_link(size_t marker, const std::string& name) {
        links_.insert(marker);
        link_names_[marker] = name;
    }

    const std::set<uint32_t>& targets() const { return targets_; }

    // The bytes [begin, end) of one line of the given place.
    void write(LineWriter& line, size_t begin, size_t end, Place place, bool line_start) {
        for (size_t i = begin; i < end;) {
            const uint8_t c = document_[i];
            if (place == Place::body && is_style_code(c)) {
                i = write_style(line, i, end);
            } else if (place == Place::body && c == link_marker && links_.contains(i)) {
                i = write_link(line, i, "");
            } else if (place == Place::body && c >= '1' && c <= '9' && i + 1 < end &&
                       links_.contains(i + 1)) {
                i = write_link(line, i + 1, std::string(1, static_cast<char>(c)) + " ");
            } else {
                write_byte(line, c, place, line_start && i == begin, i == 0);
                ++i;
            }
        }
    }

  private:
    size_t write_link(LineWriter& line, size_t marker, const std::string& label) {
        size_t digits = 0;
        while (marker + 1 + digits < document_.size() && is_digit(document_[marker + 1 + digits])) {
            ++digits;
        }
        line.text("{link " + label + link_names_.at(marker) + "}");
        return marker + 1 + digits;
    }

    size_t write_style(LineWriter& line, size_t at, size_t end) {
        const uint8_t c = document_[at];
        const std::string letter(1, style_letter(c));
        if (is_on_code(c)) {
            size_t next = at + 1;
            while (next < end && !is_style_code(document_[next])) {
                ++next;
            }
            if (next < end && next > at + 1 && document_[next] == off_code_of(c)) {
                LineWriter inner;
                write(inner, at + 1, next, Place::body, false);
                line.text("{" + letter + " " + inner.finish(false, false, true) + "}");
                return next + 1;
            }
            line.text("{" + letter + "+}");
        } else {
            line.text("{" + letter + "-}");
        }
        return at + 1;
    }

    void write_byte(LineWriter& line, uint8_t c, Place place, bool first_of_line,
                    bool first_of_document) {
        if (c == tab_character) {
            line.text("{tab}");
        } else if (place == Place::body && (c == carriage_return || c == link_marker)) {
            line.raw(c);
        } else if (c == '{' || c == '}') {
            line.text(std::string("\\") + static_cast<char>(c));
        } else if (c == '\\') {
            line.backslash();
        } else if (c == '@' && first_of_line) {
            line.text("\\@");
        } else if (first_of_document && place == Place::body && is_header_line_start(c)) {
            line.raw(c);
        } else if (has_glyph_form(c, page_)) {
            std::string glyph;
            append_utf8(glyph, glyph_of(c, page_));
            line.text(glyph);
        } else {
            line.raw(c);
        }
    }

  private:
    const Bytes& document_;
    const CodePage& page_;
    std::set<size_t> links_;
    std::map<size_t, std::string> link_names_;
    std::set<uint32_t> targets_;
};

std::string on_off(bool value) {
    return value ? "on" : "off";
}

const char* permission_word(PrintPermission permission) {
    switch (permission) {
    case PrintPermission::printer:
        return "printer";
    case PrintPermission::file:
        return "file";
    case PrintPermission::none:
        break;
    }
    return "none";
}

// The anchor name of line `line` of volume `volume` in a book of several volumes.
std::string volume_line_name(uint32_t volume, uint32_t line) {
    return (volume == 1 ? std::string() : "v" + std::to_string(volume) + "-") + "line-" +
           std::to_string(line);
}

// The text lines of `document` from `body_start`, one source line for every document line;
// the lines in `targets` carry an anchor named by `name_of`, and a last line without a CR
// ends with {join}.
template <typename NameOf>
void write_body(SourceWriter& writer, const Bytes& document, size_t body_start,
                const std::set<uint32_t>& targets, NameOf name_of, std::string& source) {
    LineWriter line;
    size_t line_number = 1;
    for (size_t begin = body_start; begin < document.size(); ++line_number) {
        size_t end = begin;
        while (end < document.size() && document[end] != carriage_return) {
            ++end;
        }
        std::string prefix;
        if (targets.contains(static_cast<uint32_t>(line_number))) {
            prefix = "{anchor " + name_of(static_cast<uint32_t>(line_number)) + "}";
        }
        writer.write(line, begin, end, Place::body, prefix.empty());
        const bool last_without_line_end = end >= document.size();
        if (last_without_line_end) {
            line.text("{join}");
        }
        source += prefix + line.finish(false, !last_without_line_end) + "\n";
        begin = end + 1;
    }
}

// The body of volume 1 and every later volume after its @volume line. The links of every
// volume are named by the volume and line they lead to; a link whose digits are not the ones
// binding would write for it stays as its bytes.
void write_volumes(const Bytes& first, size_t first_body_start,
                   const std::vector<Bytes>& more_volumes, const CodePage& page,
                   std::string& source) {
    std::vector<const Bytes*> documents{&first};
    for (const Bytes& volume : more_volumes) {
        documents.push_back(&volume);
    }
    std::vector<DocumentShape> shapes;
    for (const Bytes* document : documents) {
        shapes.push_back(shape_of_document(*document));
    }
    std::vector<std::set<uint32_t>> targets(documents.size());
    std::vector<SourceWriter> writers;
    for (const Bytes* document : documents) {
        writers.emplace_back(*document, page);
    }
    for (size_t k = 0; k < documents.size(); ++k) {
        const Bytes& document = *documents[k];
        for (const size_t marker : shapes[k].markers) {
            uint32_t number = 0;
            size_t digits = 0;
            while (marker + 1 + digits < document.size() &&
                   is_digit(document[marker + 1 + digits])) {
                if (digits < most_volume_link_digits) {
                    number = number * 10 + (document[marker + 1 + digits] - '0');
                }
                ++digits;
            }
            const LinkTarget target = link_target_of(number, true);
            const uint32_t volume =
                target.volume == 0 ? static_cast<uint32_t>(k + 1) : target.volume;
            if (digits == 0 || volume > documents.size() || target.line == 0 ||
                target.line > shapes[volume - 1].line_count()) {
                continue;
            }
            const std::string canonical =
                std::to_string(link_number_of(volume, target.line, static_cast<uint32_t>(k + 1)));
            if (canonical !=
                std::string(document.begin() + static_cast<long>(marker) + 1,
                            document.begin() + static_cast<long>(marker + 1 + digits))) {
                continue;
            }
            writers[k].add_link(marker, volume_line_name(volume, target.line));
            targets[volume - 1].insert(target.line);
        }
    }
    for (size_t k = 0; k < documents.size(); ++k) {
        const Bytes& document = *documents[k];
        size_t body_start = first_body_start;
        if (k > 0) {
            // "#TITLE" and its CR become @volume TITLE; any other first line stays text.
            const bool titled = !document.empty() && document[0] == title_only_header &&
                                shapes[k].text_start > 1 &&
                                shapes[k].text_start <= document.size() &&
                                document[shapes[k].text_start - 1] == carriage_return;
            std::string title;
            if (titled) {
                LineWriter line;
                writers[k].write(line, 1, shapes[k].text_start - 1, Place::title, false);
                title = line.finish(true, true);
            }
            body_start = titled && !title.empty() ? shapes[k].text_start : 0;
            source += body_start > 0 ? "@volume " + title + "\n" : "@volume\n";
        }
        const uint32_t volume = static_cast<uint32_t>(k + 1);
        write_body(
            writers[k], document, body_start, targets[k],
            [volume](uint32_t n) { return volume_line_name(volume, n); }, source);
    }
}

} // namespace

std::string write_source(const Bytes& document, const BookSettings& settings,
                         bool has_settings_record) {
    return write_source(document, settings, has_settings_record, {});
}

std::string write_source(const Bytes& document, const BookSettings& settings,
                         bool has_settings_record, const std::vector<Bytes>& more_volumes) {
    const DocumentShape shape = shape_of_document(document);
    const CodePage& page = code_page_or_437(settings.code_page);
    SourceWriter writer(document, shape, page);
    std::string source;
    LineWriter line;
    // The page first: every character after it is read in it.
    if (page.number != default_code_page_number) {
        source += "@codepage " + std::to_string(page.number) + "\n";
    }

    // A header line with its CR becomes @title; one without a CR stays in the text as bytes.
    const bool header = has_header_line(document) && shape.text_start <= document.size() &&
                        document[shape.text_start - 1] == carriage_return;
    size_t body_start = 0;
    PrintPermission permission = settings.permission;
    if (header) {
        writer.write(line, 1, shape.text_start - 1, Place::title, false);
        const std::string title = line.finish(true, true);
        source += (title.empty() ? "@title" : "@title " + title) + "\n";
        permission = document[0] == print_to_printer_header ? PrintPermission::printer
                     : document[0] == print_to_file_header  ? PrintPermission::file
                                                            : PrintPermission::none;
        body_start = shape.text_start;
    }
    if (header || has_settings_record) {
        source += std::string("@print ") + permission_word(permission) + "\n";
    }
    // `bind --raw` leaves the setting bytes as they were whatever the title line says.
    if (header && has_settings_record && settings.permission != permission) {
        source += std::string("@print-setting ") + permission_word(settings.permission) + "\n";
    }
    if (const auto scheme = scheme_with_colours(settings.colours)) {
        source += "@colours " + std::to_string(*scheme) + "\n";
    } else {
        source += "@colours normal " + two_hex_digits(settings.colours.normal) + " highlight " +
                  two_hex_digits(settings.colours.highlight) + " bar " +
                  two_hex_digits(settings.colours.bar) + "\n";
    }
    if (has_settings_record) {
        if (settings.address) {
            const Bytes& address = *settings.address;
            std::vector<uint8_t> copy(address.begin(), address.end());
            // The address is written from its own bytes, as a directive's text.
            const DocumentShape none;
            SourceWriter address_writer(copy, none, page);
            address_writer.write(line, 0, copy.size(), Place::address, false);
            const std::string text = line.finish(true, true);
            source += (text.empty() ? "@address" : "@address " + text) + "\n";
        }
        source += "@epson-codes " + on_off(settings.epson_codes) + "\n";
        source += "@style-characters " + on_off(settings.style_characters) + "\n";
    }

    // The text; a link's target line carries an anchor.
    if (more_volumes.empty()) {
        write_body(
            writer, document, body_start, writer.targets(),
            [](uint32_t n) { return "line-" + std::to_string(n); }, source);
        return source;
    }
    write_volumes(document, body_start, more_volumes, page, source);
    return source;
}

} // namespace tessel
