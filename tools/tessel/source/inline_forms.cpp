// The forms of a text line: characters, backslash escapes, and the {...} markup.

#include "source/source_parser.h"
#include "source/suggestions.h"

namespace tessel {

namespace {

// A backslash before any other character is ordinary text: parse_run writes it and then goes on
// with the character after it.
bool is_escapable(char32_t c) {
    return c == U'{' || c == U'}' || c == U'\\' || c == U'@';
}

// For places other than the body; both callers test for that first, since every place but the
// title is answered as the address line.
const char* place_name(TextPlace place) {
    return place == TextPlace::title ? "the title" : "the address line";
}

// Six digits at most keep the value below a million, so the sum cannot overflow before the limit
// is tested. Leading zeros pass (007 is 7). On failure the value may already be changed: 256 with
// a limit of 255 returns false and leaves 256.
bool parse_small_number(const std::u32string& text, uint32_t limit, uint32_t& value) {
    if (text.empty() || text.size() > 6) {
        return false;
    }
    value = 0;
    for (const char32_t c : text) {
        if (c < U'0' || c > U'9') {
            return false;
        }
        value = value * 10 + static_cast<uint32_t>(c - U'0');
    }
    return value <= limit;
}

// Emphasis groups inside one another, at most: far more than any text needs, and few enough
// that reading them can never exhaust the stack.
constexpr int most_open_groups = 64;

} // namespace

// Reads the text from at up to end and calls parse_form at each unescaped '{', which calls back
// here for the text of an emphasis group. With a group the run ends just past the '}' that closes
// it; without one it goes on to end, and a '}' is an error. The returned index is where the caller
// continues.
size_t SourceParser::parse_run(const SourceLine& line, size_t at, size_t end, Target target,
                               const Group* group) {
    const std::u32string& text = line.text;
    if (!group) {
        groups_too_deep_ = false;
    }
    while (at < end) {
        const char32_t c = text[at];
        const Origin origin{line.number, static_cast<uint32_t>(at + 1)};
        if (c == U'\\' && at + 1 < end && is_escapable(text[at + 1])) {
            emit_character(text[at + 1], origin, target);
            at += 2;
        } else if (c == U'{') {
            at = parse_form(line, at, end, target);
        } else if (c == U'}') {
            if (group) {
                return at + 1;
            }
            diagnostics_.error(origin, "a '}' that closes nothing; write \\} for a brace");
            ++at;
        } else if (c == U'\t') {
            emit(9, origin, target, true);
            ++at;
        } else {
            emit_character(c, origin, target);
            ++at;
        }
    }
    // Reached with a group only when no '}' closed it. When the nesting limit was hit, all 64
    // enclosing groups arrive here at the end, and the flag keeps them from adding an error each.
    if (group && !groups_too_deep_) {
        const std::string letter(1, static_cast<char>(group->family->letter));
        diagnostics_.error(group->open, "{" + letter +
                                            " is not closed on this line; end it with }"
                                            ", or switch " +
                                            group->family->name +
                                            " on and off "
                                            "across lines with {" +
                                            letter + "+} and {" + letter + "-}");
    }
    return end;
}

// Reads the form whose '{' is at the given index and returns the index to go on from. That is past
// the '{' on each path, also after an error, so parse_run cannot stand still.
size_t SourceParser::parse_form(const SourceLine& line, size_t at, size_t end, Target target) {
    const std::u32string& text = line.text;
    const Origin origin{line.number, static_cast<uint32_t>(at + 1)};
    size_t word_end = at + 1;
    while (word_end < end && !is_blank(text[word_end]) && text[word_end] != U'}' &&
           text[word_end] != U'{') {
        ++word_end;
    }
    const std::u32string word = text.substr(at + 1, word_end - at - 1);
    if (word.empty()) {
        diagnostics_.error(origin, "a '{' without a markup word; write \\{ for a brace");
        return word_end < end && text[word_end] == U'}' ? word_end + 1 : at + 1;
    }
    // An emphasis group: {u TEXT}, {b TEXT}, {i TEXT}.
    if (word.size() == 1) {
        if (const StyleFamily* family = style_family_of(word[0])) {
            const std::string letter(1, static_cast<char>(family->letter));
            if (word_end >= end || !is_blank(text[word_end])) {
                diagnostics_.error(origin, "{" + letter + "} needs a text: {" + letter +
                                               " TEXT}; {" + letter + "+} and {" + letter +
                                               "-} switch " + family->name + " on and off");
                // {b} is skipped whole; in {b{i x}} reading goes on at the second '{', so the
                // inner group is still read.
                return word_end < end && text[word_end] == U'}' ? word_end + 1 : word_end;
            }
            // Outside the body the group is reported and gets no codes, but its text is still
            // read, so that its braces match and further faults in it are found.
            const bool in_body = target.place == TextPlace::body;
            if (!in_body) {
                diagnostics_.error(origin, std::string("emphasis has no place in ") +
                                               place_name(target.place) +
                                               ", which shows every code as a glyph");
            } else {
                emit(family->on, origin, target, false);
            }
            if (open_groups_ == most_open_groups) {
                // The rest of the line is not read: one error says it all.
                diagnostics_.error(origin, "emphasis groups nested more than " +
                                               std::to_string(most_open_groups) + " deep");
                groups_too_deep_ = true;
                return end;
            }
            const Group group{family, origin};
            // Counts the groups now being read inside one another; the increase is undone right
            // after the call, so the count is back at its old value when the form is done.
            ++open_groups_;
            const size_t after = parse_run(line, word_end + 1, end, target, &group);
            --open_groups_;
            // An unclosed group is an error already; closing it here spares a second report.
            if (in_body) {
                // The index after the '}' is, as a column counted from 1, the column of the '}'
                // itself: with the brace at index 5, after is 6 and so is its column.
                emit(family->off, {line.number, static_cast<uint32_t>(after)}, target, false);
            }
            return after;
        }
    }
    // Every other form: {WORD ARGUMENT ...}, on one line, without braces inside.
    size_t close = word_end;
    // Stopping at a '{' leaves it unread, so that a form begun inside an unclosed one is read on
    // its own.
    while (close < end && text[close] != U'}' && text[close] != U'{') {
        ++close;
    }
    if (close >= end || text[close] != U'}') {
        diagnostics_.error(origin, "{" + utf8_of(word) +
                                       " is not closed on this line; write \\{ for a brace");
        return close;
    }
    std::vector<std::u32string> arguments;
    std::vector<Origin> argument_origins;
    // Splits at blanks, keeping the origins in step with the arguments. In {link 3 intro} at the
    // start of a line, 3 is at column 7 and intro at column 9.
    for (size_t i = word_end; i < close;) {
        if (is_blank(text[i])) {
            ++i;
            continue;
        }
        const size_t start = i;
        while (i < close && !is_blank(text[i])) {
            ++i;
        }
        arguments.push_back(text.substr(start, i - start));
        argument_origins.push_back({line.number, static_cast<uint32_t>(start + 1)});
    }
    // Measured against the whole line and not against end: a single blank after {join} makes
    // ends_line false.
    parse_word_form(word, arguments, argument_origins, origin, close + 1 == line.text.size(),
                    target);
    return close + 1;
}

void SourceParser::parse_word_form(const std::u32string& word,
                                   const std::vector<std::u32string>& arguments,
                                   const std::vector<Origin>& argument_origins, Origin origin,
                                   bool ends_line, Target target) {
    const std::string name = utf8_of(word);
    const bool in_body = target.place == TextPlace::body;
    // This check and body_only report the fault themselves and return false; joined with && the
    // second is not asked after the first fails, so a form gets one error.
    const auto no_arguments = [&]() {
        if (!arguments.empty()) {
            diagnostics_.error(argument_origins[0], "{" + name + "} takes no argument");
            return false;
        }
        return true;
    };
    const auto body_only = [&]() {
        if (!in_body) {
            diagnostics_.error(origin,
                               "{" + name + "} has no place in " + place_name(target.place));
            return false;
        }
        return true;
    };
    if (word.size() == 2 && (word[1] == U'+' || word[1] == U'-')) {
        if (const StyleFamily* family = style_family_of(word[0])) {
            if (no_arguments() && body_only()) {
                emit(word[1] == U'+' ? family->on : family->off, origin, target, false);
            }
            return;
        }
    }
    if (name == "tab") {
        if (no_arguments()) {
            emit(9, origin, target, false);
        }
    } else if (name == "join") {
        if (no_arguments() && body_only()) {
            if (ends_line) {
                join_line_ = true;
            } else {
                diagnostics_.error(origin, "{join} must end its line");
            }
        }
    } else if (name == "byte") {
        if (arguments.empty()) {
            diagnostics_.error(origin, "{byte} needs one or more numbers 0..255: {byte 7}");
        }
        // Each argument is judged alone: {byte 7 300 8} writes 7 and 8 and reports 300.
        for (size_t i = 0; i < arguments.size(); ++i) {
            uint32_t value = 0;
            if (!parse_small_number(arguments[i], 255, value)) {
                diagnostics_.error(argument_origins[i], "{byte} wants decimal numbers 0..255, "
                                                        "not " +
                                                            quoted(arguments[i]));
            } else if (target.place == TextPlace::title && value == 13) {
                diagnostics_.error(argument_origins[i], "{byte 13} would end the title line");
            } else {
                emit(static_cast<uint8_t>(value), argument_origins[i], target, false);
            }
        }
    } else if (name == "link") {
        if (body_only()) {
            parse_link(arguments, argument_origins, origin, target);
        }
    } else if (name == "anchor") {
        if (body_only()) {
            parse_anchor(arguments, argument_origins, origin);
        }
    } else {
        // Used for the suggestion only; a new form needs its branch above, an entry here and a
        // mention in the message.
        static const std::vector<std::string> words = {"u",      "b",   "i",    "u+",  "u-",
                                                       "b+",     "b-",  "i+",   "i-",  "link",
                                                       "anchor", "tab", "byte", "join"};
        diagnostics_.error(origin, "unknown markup word '" + name + "'" +
                                       did_you_mean(name, words) +
                                       " (the words are u, b, i, u+, u-, b+, b-, i+, i-, link, "
                                       "anchor, tab, byte, join; write \\{ for a brace)");
    }
}

void SourceParser::parse_link(const std::vector<std::u32string>& arguments,
                              const std::vector<Origin>& argument_origins, Origin origin,
                              Target target) {
    if (arguments.empty() || arguments.size() > 2) {
        diagnostics_.error(origin, "a link is {link TARGET} or {link DIGIT TARGET}, where TARGET "
                                   "is an anchor name or #LINE");
        return;
    }
    if (arguments.size() == 2) {
        const std::u32string& label = arguments[0];
        if (label.size() != 1 || label[0] < U'1' || label[0] > U'9') {
            diagnostics_.error(argument_origins[0],
                               "a link label is one digit 1..9, not " + quoted(label));
            return;
        }
        emit(static_cast<uint8_t>(label[0]), argument_origins[0], target, true);
    }
    const std::u32string& written = arguments.back();
    const Origin target_origin = argument_origins.back();
    PendingLink link;
    link.target = target_origin;
    if (written[0] == U'#') {
        uint32_t line = 0;
        if (!parse_small_number(written.substr(1), 99999, line)) {
            diagnostics_.error(target_origin, "a line number target is # and a number (#120), "
                                              "not " +
                                                  quoted(written));
            return;
        }
        link.anchor_or_line = line;
    } else if (is_anchor_name(written)) {
        link.anchor_or_line = out_.names.add(utf8_of(written));
        link.to_anchor = true;
        out_.anchors.resize(out_.names.size());
    } else {
        const bool digits = written.find_first_not_of(U"0123456789") == std::u32string::npos;
        diagnostics_.error(target_origin,
                           digits ? "a link to a line number is written #" + utf8_of(written)
                                  : quoted(written) + " is not an anchor name (a letter, then "
                                                      "letters, digits, '-', '_' and '.')");
        return;
    }
    link.marker = static_cast<uint32_t>(out_.body.size());
    emit(15, origin, target, false);
    out_.links.push_back(link);
    after_link_ = true;
}

void SourceParser::parse_anchor(const std::vector<std::u32string>& arguments,
                                const std::vector<Origin>& argument_origins, Origin origin) {
    if (arguments.size() != 1) {
        diagnostics_.error(origin, "an anchor is {anchor NAME}");
        return;
    }
    if (!is_anchor_name(arguments[0])) {
        diagnostics_.error(argument_origins[0], quoted(arguments[0]) +
                                                    " is not an anchor name (a letter, then "
                                                    "letters, digits, '-', '_' and '.')");
        return;
    }
    const std::string name = utf8_of(arguments[0]);
    const uint32_t number = out_.names.add(name);
    out_.anchors.resize(out_.names.size());
    AnchorPlace& place = out_.anchors[number];
    if (place.set) {
        diagnostics_.error(argument_origins[0], "anchor '" + name + "' is already set at " +
                                                    diagnostics_.line_text(place.origin.line));
    } else {
        place = {static_cast<uint32_t>(out_.body.size()), true, argument_origins[0]};
    }
}

} // namespace tessel
