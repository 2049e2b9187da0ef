// The directive lines: "@volume", "@title", "@print", "@print-setting", "@colours", "@address",
// "@epson-codes", "@style-characters", "@wrap", "@allow", "@transliterate", "@codepage",
// "@include" (read before the parser, see include_files.cpp) and "@comment".

#include "book/document_shape.h"
#include "book/marker_check.h"
#include "common/digits.h"
#include "document/document_block.h"
#include "source/source_parser.h"
#include "source/suggestions.h"
#include "support/number_text.h"

#include <algorithm>

namespace tessel {

namespace {

// Splits at blanks and appends each word's 1-based column in the whole line to `columns`, so that
// words and columns share an index. For "@allow wide-line x", with `begin` at 7, the columns are 8
// and 18.
std::vector<std::u32string> words_of(const std::u32string& text, size_t begin, size_t end,
                                     std::vector<uint32_t>& columns) {
    std::vector<std::u32string> words;
    for (size_t i = begin; i < end;) {
        if (is_blank(text[i])) {
            ++i;
            continue;
        }
        const size_t start = i;
        while (i < end && !is_blank(text[i])) {
            ++i;
        }
        words.push_back(text.substr(start, i - start));
        columns.push_back(static_cast<uint32_t>(start + 1));
    }
    return words;
}

int hex_digit(char32_t c) {
    return c < 0x80 ? hexadecimal_digit(static_cast<uint8_t>(c)) : -1;
}

// Exactly two digits are wanted, the first counting sixteens: "9F" is 9 * 16 + 15 = 159.
std::optional<uint8_t> attribute_of(const std::u32string& text) {
    if (text.size() != 2 || hex_digit(text[0]) < 0 || hex_digit(text[1]) < 0) {
        return std::nullopt;
    }
    return static_cast<uint8_t>(hex_digit(text[0]) * 16 + hex_digit(text[1]));
}

// Accepts a lone scheme number or three pairs of key and value in any order; anything else gives
// nullopt, which the caller reports.
std::optional<ColourDefaults> colours_of(const std::vector<std::u32string>& words) {
    if (words.size() == 1) {
        int number = 0;
        for (const char32_t c : words[0]) {
            // The length limit also keeps the sum small, so a long row of digits cannot overflow
            // `number`.
            if (c < U'0' || c > U'9' || words[0].size() > 2) {
                return std::nullopt;
            }
            number = number * 10 + static_cast<int>(c - U'0');
        }
        if (number >= colour_scheme_count) {
            return std::nullopt;
        }
        return colour_scheme(number);
    }
    if (words.size() != 6) {
        return std::nullopt;
    }
    ColourDefaults colours;
    bool seen[3] = {false, false, false};
    for (size_t i = 0; i < 6; i += 2) {
        const std::string key = utf8_of(words[i]);
        const auto value = attribute_of(words[i + 1]);
        const int which = key == "bar" ? 0 : key == "normal" ? 1 : key == "highlight" ? 2 : -1;
        // Six words make three pairs, so refusing unknown and repeated keys is enough to prove
        // that bar, normal and highlight are all given.
        if (which < 0 || !value || seen[which]) {
            return std::nullopt;
        }
        seen[which] = true;
        (which == 0 ? colours.bar : which == 1 ? colours.normal : colours.highlight) = *value;
    }
    return colours;
}

const std::vector<std::string>& directive_names() {
    static const std::vector<std::string> names = {
        "title",   "print",       "print-setting",    "colours",  "colors",
        "address", "epson-codes", "style-characters", "wrap",     "allow",
        "include", "comment",     "transliterate",    "codepage", "volume"};
    return names;
}

} // namespace

// Unlike most settings, @wrap may be given more than once: each valid one replaces the width, and
// 0 stands for off. A refused value leaves the width as it was.
void SourceParser::parse_wrap(const std::vector<std::u32string>& words, Origin origin) {
    const std::string value = words.size() == 1 ? utf8_of(words[0]) : std::string();
    if (value == "off") {
        wrap_width_ = 0;
        return;
    }
    uint32_t width = 0;
    // At most three characters are accepted, so "078" passes as 78, while "100" is read and then
    // refused by the range. A character that is no digit spoils `width`, but `number` is then
    // false and the width is not used.
    bool number = !value.empty() && value.size() <= 3;
    for (const char c : value) {
        number = number && c >= '0' && c <= '9';
        width = width * 10 + static_cast<uint32_t>(c - '0');
    }
    if (!number || width < 1 || width > screen_columns) {
        diagnostics_.error(origin, "@wrap wants a width of 1..80 columns (@wrap 78) or off");
        return;
    }
    wrap_width_ = width;
}

void SourceParser::parse_allow(const std::vector<std::u32string>& words,
                               const std::vector<uint32_t>& columns, uint32_t line) {
    if (words.empty()) {
        diagnostics_.error({line, 1}, "@allow wants the name of a warning (@allow wide-line)");
    }
    // Each name is judged by itself: an unknown one is reported at its own column, and the others
    // on the line still count.
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string name = utf8_of(words[i]);
        const auto& names = warning_names();
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            std::string list;
            for (const std::string& known : names) {
                list += (list.empty() ? "" : ", ") + known;
            }
            diagnostics_.error({line, columns[i]}, "no warning is named '" + name + "'" +
                                                       did_you_mean(name, names) +
                                                       " (the names are " + list + ")");
            continue;
        }
        out_.allowed_warnings.insert(name);
    }
}

bool SourceParser::seen_before(const std::string& directive, Origin origin) {
    // try_emplace leaves an existing entry alone, so a third use is also reported against the
    // first line. The name is entered before its value is looked at, so a first use with a bad
    // value counts as well.
    const auto [place, added] = directive_lines_.try_emplace(directive, origin.line);
    if (!added) {
        diagnostics_.error(origin, "@" + directive + " is given twice (first at " +
                                       diagnostics_.line_text(place->second) + ")");
    }
    return !added;
}

// The caller's buffers are the target, so the text and its origins land there.
void SourceParser::directive_text(const SourceLine& line, size_t begin, size_t end, Target target) {
    parse_run(line, begin, end, target, nullptr);
}

void SourceParser::parse_directive_line(const SourceLine& line) {
    const std::u32string& text = line.text;
    const Origin origin{line.number, 1};
    size_t word_end = 1;
    while (word_end < text.size() && !is_blank(text[word_end])) {
        ++word_end;
    }
    const std::string word = utf8_of(text.substr(1, word_end - 1));
    size_t begin = word_end;
    while (begin < text.size() && is_blank(text[begin])) {
        ++begin;
    }
    size_t end = text.size();
    while (end > begin && is_blank(text[end - 1])) {
        --end;
    }
    const Origin argument_origin{line.number, static_cast<uint32_t>(begin + 1)};
    std::vector<uint32_t> columns;
    const std::vector<std::u32string> words = words_of(text, begin, end, columns);

    if (word == "comment" || word == "include") {
        return; // an @include is read before the parser, in its place
    }
    if (word == "title") {
        if (!seen_before(word, origin)) {
            out_.has_title = true;
            out_.title_origin = origin;
            directive_text(line, begin, end, {&out_.title, &out_.title_origins, TextPlace::title});
        }
    } else if (word == "address") {
        if (!seen_before(word, origin)) {
            Bytes address;
            OriginTrail origins;
            directive_text(line, begin, end, {&address, &origins, TextPlace::address});
            if (address.size() > address_line_capacity) {
                diagnostics_.error(
                    origins[address_line_capacity],
                    "the address line holds at most " + std::to_string(address_line_capacity) +
                        " characters; this one has " + std::to_string(address.size()));
            }
            if (const auto marker = marker_in_address_line(address)) {
                diagnostics_.error(*marker == 0 ? argument_origin : origins[*marker - 1],
                                   address_marker_message(*marker));
            }
            out_.address = std::move(address);
        }
    } else if (word == "print" || word == "print-setting") {
        if (!seen_before(word, origin)) {
            const std::string value = words.size() == 1 ? utf8_of(words[0]) : std::string();
            auto& permission = word == "print" ? out_.print : out_.print_setting;
            if (value == "none") {
                permission = PrintPermission::none;
            } else if (value == "printer") {
                permission = PrintPermission::printer;
            } else if (value == "file") {
                permission = PrintPermission::file;
            } else {
                diagnostics_.error(argument_origin, "@" + word + " wants none, printer or file");
            }
        }
    } else if (word == "colours" || word == "colors") {
        if (!seen_before("colours", origin)) {
            out_.colours = colours_of(words);
            if (!out_.colours) {
                diagnostics_.error(argument_origin,
                                   "@colours wants a scheme number 0..18, or normal XX highlight "
                                   "XX bar XX with two hex digits each (normal 9F highlight 9E "
                                   "bar 70)");
            }
        }
    } else if (word == "epson-codes" || word == "style-characters") {
        if (!seen_before(word, origin)) {
            const std::string value = words.size() == 1 ? utf8_of(words[0]) : std::string();
            if (value != "on" && value != "off") {
                diagnostics_.error(argument_origin, "@" + word + " wants on or off");
            } else {
                (word == "epson-codes" ? out_.epson_codes : out_.style_characters) = value == "on";
            }
        }
    } else if (word == "volume") {
        end_paragraph();
        if (out_.volume_starts.size() == most_volume_starts) {
            diagnostics_.error(origin, "volume " + with_thousands(most_volume_starts + 2) +
                                           " starts here, far more than the " +
                                           std::to_string(most_volumes) +
                                           " a book holds; the rest of the source is not read");
            out_.body_cut = true;
            return;
        }
        VolumeStart start;
        start.origin = origin;
        start.has_title = !words.empty();
        if (start.has_title) {
            directive_text(line, begin, end,
                           {&start.title, &start.title_origins, TextPlace::title});
        }
        start.offset = out_.body.size();
        out_.volume_starts.push_back(std::move(start));
    } else if (word == "wrap") {
        parse_wrap(words, argument_origin);
    } else if (word == "allow") {
        parse_allow(words, columns, line.number);
    } else if (word == "codepage") {
        // Read before the parser (see compile_source): the page holds for every line.
        seen_before(word, origin);
    } else if (word == "transliterate") {
        // Read before the parser too (see compile_source), so that it holds for every line.
        if (!seen_before(word, origin)) {
            const std::string value = words.size() == 1 ? utf8_of(words[0]) : std::string();
            if (value != "on" && value != "off") {
                diagnostics_.error(argument_origin, "@transliterate wants on or off");
            }
        }
    } else if (word.empty()) {
        diagnostics_.error(origin, "a line that begins with '@' is a directive; write \\@ for a "
                                   "text line that begins with '@'");
    } else {
        const std::string near = closest_name(word, directive_names());
        diagnostics_.error(origin, "unknown directive '@" + word + "'" +
                                       (near.empty() ? "" : "; did you mean '@" + near + "'?") +
                                       " (the directives are @title, @print, "
                                       "@print-setting, @colours, "
                                       "@address, @epson-codes, @style-characters, @wrap, "
                                       "@allow, @transliterate, @codepage, @include, @comment; "
                                       "write \\@ for a text line that begins with '@')");
    }
}

} // namespace tessel
