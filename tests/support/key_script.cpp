// The key notation of test scripts, written from the PC key tables: the codes the reader reads
// and the bytes an xterm sends for the same keys.

#include "support/key_script.h"

#include "common/code_pages.h"

#include <array>
#include <cctype>
#include <stdexcept>
#include <vector>

namespace tessel {

namespace {

// Bit values that add up to what xterm wants: its modifier parameter is 1 plus the sum, so Shift
// is 2, Alt 3, Ctrl 5 and Ctrl with Shift 6.
constexpr int shift = 1;
constexpr int alt = 2;
constexpr int ctrl = 4;

// A key that gives an extended code: its scan codes plain, with Shift, Ctrl and Alt (0: none),
// and how an xterm sends it: CSI (or, unmodified, SS3 for F1..F4) with a final letter, or
// CSI n ~.
struct ExtendedKey {
    // Must be lower case, because parse_name lowers what the script wrote before it compares.
    std::string_view name;
    int plain;
    int with_shift;
    int with_ctrl;
    int with_alt;
    // Each row sets either this letter or tilde_number and leaves the other 0; xterm_bytes looks
    // at tilde_number first.
    char letter;
    int tilde_number;
    bool ss3_when_plain;
};

// ScriptKey::value holds a position in this table. Cursor keys repeat their plain code under
// Shift, so <shift-up> and <up> both give 72 on the PC, while their xterm bytes differ. The zeros
// of kp5 make pc_code refuse it with Ctrl or Alt, though xterm_bytes still has a sequence for it.
// The tilde numbers skip 16 and 22, as xterm's do.
constexpr std::array<ExtendedKey, 23> extended_keys = {{
    {"f1", 59, 84, 94, 104, 'P', 0, true},      {"f2", 60, 85, 95, 105, 'Q', 0, true},
    {"f3", 61, 86, 96, 106, 'R', 0, true},      {"f4", 62, 87, 97, 107, 'S', 0, true},
    {"f5", 63, 88, 98, 108, 0, 15, false},      {"f6", 64, 89, 99, 109, 0, 17, false},
    {"f7", 65, 90, 100, 110, 0, 18, false},     {"f8", 66, 91, 101, 111, 0, 19, false},
    {"f9", 67, 92, 102, 112, 0, 20, false},     {"f10", 68, 93, 103, 113, 0, 21, false},
    {"f11", 133, 135, 137, 139, 0, 23, false},  {"f12", 134, 136, 138, 140, 0, 24, false},
    {"home", 71, 71, 119, 151, 'H', 0, false},  {"up", 72, 72, 141, 152, 'A', 0, false},
    {"pgup", 73, 73, 132, 153, 0, 5, false},    {"left", 75, 75, 115, 155, 'D', 0, false},
    {"right", 77, 77, 116, 157, 'C', 0, false}, {"end", 79, 79, 117, 159, 'F', 0, false},
    {"down", 80, 80, 145, 160, 'B', 0, false},  {"pgdn", 81, 81, 118, 161, 0, 6, false},
    {"ins", 82, 82, 146, 162, 0, 2, false},     {"del", 83, 83, 147, 163, 0, 3, false},
    {"kp5", 76, 76, 0, 0, 'E', 0, false},
}};

// A character comes from a bracketed name and can carry modifiers; a raw byte comes from plain
// text or <byte-N> and has none.
enum class Kind { extended, character, raw, esc, enter, tab, backspace };

struct ScriptKey {
    Kind kind;
    int value; // the index in extended_keys, the character or the raw byte
    int modifiers;
    // Empty for text outside brackets. pc_keys relies on that to tell typed text from named keys,
    // so a bracketed key must always fill it.
    std::string text; // as written, for messages
};

std::string lower(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        // std::tolower is undefined for negative values other than EOF, hence the step through
        // unsigned char.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return result;
}

[[noreturn]] void fail(const std::string& what, std::string_view notation) {
    throw std::invalid_argument(what + " in key notation \"" + std::string(notation) + "\"");
}

// Strips modifier prefixes in any order, then tries the rest as a single character, as a table
// name and as one of the fixed names. <alt-shift-f5> sets two bits and leaves "f5".
ScriptKey parse_name(std::string_view name, std::string_view notation) {
    ScriptKey key{Kind::character, 0, 0, "<" + std::string(name) + ">"};
    std::string_view rest = name;
    while (true) {
        std::string prefix = lower(rest.substr(0, 6));
        // The prefix counts only if something follows it. So <alt--> is Alt with a minus sign,
        // while <alt-> keeps its text and ends as an unknown name.
        if (rest.size() > 6 && prefix == "shift-") {
            key.modifiers |= shift;
            rest.remove_prefix(6);
        } else if (rest.size() > 5 && prefix.substr(0, 5) == "ctrl-") {
            key.modifiers |= ctrl;
            rest.remove_prefix(5);
        } else if (rest.size() > 4 && prefix.substr(0, 4) == "alt-") {
            key.modifiers |= alt;
            rest.remove_prefix(4);
        } else {
            break;
        }
    }
    // Taken before the name is lowered, so <A> stays a capital. A blank is outside the range and
    // has to be written <space>.
    if (rest.size() == 1 && rest[0] > 32 && rest[0] < 127) {
        key.value = static_cast<unsigned char>(rest[0]);
        return key;
    }
    std::string base = lower(rest);
    for (std::size_t i = 0; i < extended_keys.size(); ++i) {
        if (extended_keys[i].name == base) {
            key.kind = Kind::extended;
            key.value = static_cast<int>(i);
            return key;
        }
    }
    if (base == "esc") {
        key.kind = Kind::esc;
    } else if (base == "enter") {
        key.kind = Kind::enter;
    } else if (base == "tab") {
        key.kind = Kind::tab;
    } else if (base == "bs") {
        key.kind = Kind::backspace;
    } else if (base == "space") {
        key.value = ' ';
    } else if (base == "lt") {
        key.value = '<';
    } else if (base.starts_with("byte-") && key.modifiers == 0 && base.size() > 5 &&
               base.size() <= 8 && base.find_first_not_of("0123456789", 5) == std::string::npos &&
               std::stoi(base.substr(5)) <= 255) {
        // Only one to three digits get here, with a value up to 255 and no modifiers; <byte-256>
        // ends as an unknown name. The length test runs before std::stoi, so a long digit string
        // cannot make it throw.
        key.kind = Kind::raw;
        key.value = std::stoi(base.substr(5));
    } else {
        fail("unknown key name " + key.text, notation);
    }
    return key;
}

std::vector<ScriptKey> parse(std::string_view notation) {
    std::vector<ScriptKey> keys;
    for (std::size_t at = 0; at < notation.size();) {
        if (notation[at] != '<') {
            // The byte is widened unsigned, so 0xC3 becomes 195 and not a negative number. A UTF-8
            // character becomes several raw keys here, which pc_keys joins again.
            keys.push_back({Kind::raw, static_cast<unsigned char>(notation[at]), 0, ""});
            ++at;
            continue;
        }
        std::size_t close = notation.find('>', at + 1);
        if (close == std::string_view::npos || close == at + 1) {
            fail("a '<' without a key name (write <lt> for '<')", notation);
        }
        keys.push_back(parse_name(notation.substr(at + 1, close - at - 1), notation));
        at = close + 1;
    }
    return keys;
}

// Declared noreturn because pc_code ends with this call and has no value to return after it.
[[noreturn]] void no_code(const ScriptKey& key, std::string_view notation) {
    fail("key " + key.text + " has no PC code", notation);
}

// The scan code of Alt with a character, or 0.
int alt_scan_code(int character) {
    // Scan codes run on without gaps along a letter row, so the code is the row's start plus the
    // column: S is column 1 of the second row, 30 + 1 = 31.
    constexpr std::string_view rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    constexpr int row_starts[] = {16, 30, 44};
    int small = std::tolower(character);
    for (int row = 0; row < 3; ++row) {
        std::size_t column = rows[row].find(static_cast<char>(small));
        if (column != std::string_view::npos) {
            return row_starts[row] + static_cast<int>(column);
        }
    }
    constexpr std::string_view signs = "1234567890-=[];'`\\,./";
    // Runs parallel to signs, 21 entries each (the escaped backslash is one character), so a
    // change to one list needs the same change in the other. The digit 0 comes after 9 and gets
    // 129.
    constexpr int sign_codes[] = {120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130,
                                  131, 26,  27,  39,  40,  41,  43,  51,  52,  53};
    std::size_t sign = signs.find(static_cast<char>(character));
    return sign == std::string_view::npos ? 0 : sign_codes[sign];
}

// The control character of Ctrl with a character, or -1.
int control_character(int character) {
    if (std::isalpha(character)) {
        // Letters count from '@' (64): C is 67, so Ctrl with C gives 3, whichever case the script
        // used.
        return std::toupper(character) - '@';
    }
    // The order is the code: '[' is 27, the backslash 28, ']' 29, '6' 30 and '-' 31.
    constexpr std::string_view signs = "[\\]6-";
    std::size_t sign = signs.find(static_cast<char>(character));
    return sign == std::string_view::npos ? -1 : 27 + static_cast<int>(sign);
}

std::string extended(int scan_code) {
    // An extended code is two bytes, a zero and the scan code. The zero is built by count, because
    // a "\0" literal would convert to an empty string.
    return std::string(1, '\0') + static_cast<char>(scan_code);
}

// Each case returns the code for the modifier sets it knows and breaks for the others, which then
// reach no_code at the end. A combination without a code is thus an error in the test script and
// never a silently dropped key.
std::string pc_code(const ScriptKey& key, std::string_view notation) {
    int m = key.modifiers;
    switch (key.kind) {
    case Kind::raw:
        return std::string(1, static_cast<char>(key.value));
    case Kind::extended: {
        const ExtendedKey& named = extended_keys[static_cast<std::size_t>(key.value)];
        // Compares the whole modifier set, so two modifiers together, as in <ctrl-shift-f5>, give
        // 0 and are refused.
        int code = m == 0       ? named.plain
                   : m == shift ? named.with_shift
                   : m == ctrl  ? named.with_ctrl
                   : m == alt   ? named.with_alt
                                : 0;
        if (code == 0) {
            no_code(key, notation);
        }
        return extended(code);
    }
    case Kind::esc:
        if (m == 0 || m == alt) {
            return m == 0 ? std::string("\x1b") : extended(1);
        }
        break;
    case Kind::enter:
        if (m == 0 || m == ctrl) {
            return std::string(1, m == 0 ? '\r' : '\n');
        }
        if (m == alt) {
            return extended(28);
        }
        break;
    case Kind::tab:
        if (m == 0) {
            return "\t";
        }
        if (m == shift || m == ctrl) {
            return extended(m == shift ? 15 : 148);
        }
        break;
    case Kind::backspace:
        if (m == 0 || m == ctrl) {
            // The reverse of xterm_bytes: here plain Backspace is 8 and Ctrl with it 0x7F, while
            // xterm sends 0x7F plain and 8 with Ctrl.
            return std::string(1, m == 0 ? '\b' : '\x7f');
        }
        if (m == alt) {
            return extended(14);
        }
        break;
    case Kind::character: {
        int c = key.value;
        if (m == 0) {
            return std::string(1, static_cast<char>(c));
        }
        // Only letters take Shift here; for a shifted sign the script writes the sign itself.
        if (m == shift && std::isalpha(c)) {
            return std::string(1, static_cast<char>(std::toupper(c)));
        }
        // Greater than 0 also rules out the -1 for characters that have no control character.
        if (m == ctrl && control_character(c) > 0) {
            return std::string(1, static_cast<char>(control_character(c)));
        }
        // Alt with Shift and a letter gives the same code as Alt alone, as alt_scan_code ignores
        // case: <alt-shift-s> is 31 too. Signs get a code with Alt only.
        bool shifted_letter = m == (alt | shift) && std::isalpha(c);
        if ((m == alt || shifted_letter) && alt_scan_code(c) != 0) {
            return extended(alt_scan_code(c));
        }
        break;
    }
    }
    no_code(key, notation);
}

std::string xterm_bytes(const ScriptKey& key, std::string_view notation) {
    int m = key.modifiers;
    // Goes into the sequence only when a modifier is held: <f5> is CSI 15 ~ and <ctrl-f5> is CSI
    // 15;5 ~.
    std::string parameter = std::to_string(1 + m);
    switch (key.kind) {
    case Kind::raw:
        return std::string(1, static_cast<char>(key.value));
    case Kind::extended: {
        const ExtendedKey& named = extended_keys[static_cast<std::size_t>(key.value)];
        if (named.tilde_number != 0) {
            std::string number = std::to_string(named.tilde_number);
            return "\x1b[" + number + (m == 0 ? "" : ";" + parameter) + "~";
        }
        if (m == 0) {
            return std::string(named.ss3_when_plain ? "\x1bO" : "\x1b[") + named.letter;
        }
        // A modified key uses CSI even where the plain one uses SS3: <f1> is ESC O P, but
        // <shift-f1> is ESC [1;2P. The leading 1 fills the first parameter so that the modifier
        // stands second.
        return "\x1b[1;" + parameter + named.letter;
    }
    case Kind::esc:
        if (m == 0 || m == alt) {
            return m == 0 ? "\x1b" : "\x1b\x1b";
        }
        break;
    case Kind::enter:
        if (m == 0 || m == alt) {
            return m == 0 ? "\r" : "\x1b\r";
        }
        if (m == ctrl) {
            // Enter with Ctrl has no byte of its own here, so it goes as a sequence with 5 for
            // Ctrl and 13 for the CR; Tab below does the same with 9.
            return "\x1b[27;5;13~";
        }
        break;
    case Kind::tab:
        if (m == 0 || m == shift) {
            return m == 0 ? "\t" : "\x1b[Z";
        }
        if (m == ctrl) {
            return "\x1b[27;5;9~";
        }
        break;
    case Kind::backspace:
        if (m == 0 || m == alt) {
            return m == 0 ? "\x7f" : "\x1b\x7f";
        }
        if (m == ctrl) {
            return "\b";
        }
        break;
    case Kind::character: {
        int c = key.value;
        // Shift, Ctrl and Alt are applied one after the other, so they combine more freely than in
        // pc_code: <ctrl-alt-a> becomes ESC and then byte 1, a key that pc_code refuses.
        if ((m & shift) != 0) {
            if (!std::isalpha(c)) {
                break;
            }
            c = std::toupper(c);
        }
        if ((m & ctrl) != 0) {
            c = control_character(c);
            if (c < 0) {
                break;
            }
        }
        return std::string((m & alt) != 0 ? "\x1b" : "") + static_cast<char>(c);
    }
    }
    fail("key " + key.text + " has no xterm sequence", notation);
}

// The length of the UTF-8 character at the start of `text` and its code point, or 0 when
// `text` does not start with a multi-byte UTF-8 character.
int utf8_character(std::string_view text, char32_t& code_point) {
    // Needs at least one byte in text; pc_keys checks for that before it calls.
    auto lead = static_cast<unsigned char>(text[0]);
    // ASCII, continuation bytes and leads that could only begin an overlong or too large character
    // give 0, which the caller takes as "not UTF-8".
    int length = lead >= 0xc2 && lead <= 0xdf   ? 2
                 : lead >= 0xe0 && lead <= 0xef ? 3
                 : lead >= 0xf0 && lead <= 0xf4 ? 4
                                                : 0;
    if (length == 0 || text.size() < static_cast<std::size_t>(length)) {
        return 0;
    }
    // The shift masks off the length bits of the lead: 0x1F for two bytes, 0x0F for three, 0x07
    // for four. For C3 A9 that leaves 3, and the loop makes it 3 * 64 + 0x29 = 0xE9.
    code_point = lead & (0x7f >> length);
    for (int i = 1; i < length; ++i) {
        auto next = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
        if ((next & 0xc0) != 0x80) {
            return 0;
        }
        code_point = (code_point << 6) | (next & 0x3f);
    }
    // Indexed by length; entries 0 and 1 only fill the places. A character coded longer than
    // needed falls below its entry: E0 80 80 decodes to 0, under 0x800. Surrogates are refused as
    // well.
    constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    bool valid = code_point >= smallest[length] && code_point <= 0x10ffff &&
                 (code_point < 0xd800 || code_point > 0xdfff);
    return valid ? length : 0;
}

} // namespace

std::string pc_keys(std::string_view notation) {
    std::string codes;
    std::vector<ScriptKey> keys = parse(notation);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const ScriptKey& key = keys[i];
        // Text outside the brackets in UTF-8 reads as its code page 437 byte.
        std::string text;
        // Collects up to four bytes, the longest UTF-8 character, and stops at the first bracketed
        // key. <byte-195><byte-169> therefore stays two separate bytes, while the same bytes typed
        // as text become one character.
        for (std::size_t j = i; j < keys.size() && j < i + 4 && keys[j].text.empty(); ++j) {
            text += static_cast<char>(keys[j].value);
        }
        char32_t code_point = 0;
        int length = text.empty() ? 0 : utf8_character(text, code_point);
        if (length > 0) {
            int byte = byte_of_glyph(code_point);
            if (byte < 0) {
                fail("\"" + text.substr(0, static_cast<std::size_t>(length)) +
                         "\" has no code page 437 byte",
                     notation);
            }
            codes += static_cast<char>(byte);
            // One less than the length, because the loop's own step takes the last byte: a
            // three-byte character adds 2 here and 1 there.
            i += static_cast<std::size_t>(length - 1);
            continue;
        }
        // Also takes plain ASCII and typed bytes that form no valid UTF-8; these pass through
        // unchanged.
        codes += pc_code(key, notation);
    }
    return codes;
}

std::string terminal_bytes(std::string_view notation) {
    std::string bytes;
    // Typed UTF-8 is not converted as in pc_keys: its bytes go out as they stand in the script,
    // one raw key each.
    for (const ScriptKey& key : parse(notation)) {
        bytes += xterm_bytes(key, notation);
    }
    return bytes;
}

} // namespace tessel
