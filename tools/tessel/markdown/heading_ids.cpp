#include "markdown/heading_ids.h"

#include "common/digits.h"
#include "source/source_text.h"
#include "source/transliteration.h"
#include "source/unicode_text.h"
#include "support/file_access.h"

#include <algorithm>
#include <vector>

namespace tessel {

namespace {

bool is_ascii_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_ascii_digit(char c) {
    return is_digit(static_cast<uint8_t>(c));
}

int hex_value(char c) {
    return hexadecimal_digit(static_cast<uint8_t>(c));
}

// "%41" becomes 4 * 16 + 1 = 65, 'A'. A '%' without two hex digits after it stays as it is, and
// decoded text is not decoded again.
std::string percent_decoded(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 &&
            hex_value(text[i + 2]) >= 0) {
            out += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::u32string decoded_text(const std::string& text) {
    const Bytes bytes(text.begin(), text.end());
    std::u32string out;
    for (size_t at = 0; at < bytes.size();) {
        char32_t c = 0;
        const size_t length = decode_one(bytes, at, c);
        out.push_back(length == 0 ? U'\uFFFD' : c);
        at += std::max<size_t>(length, 1);
    }
    return out;
}

std::string utf8_text(const std::u32string& text) {
    std::string out;
    for (const char32_t c : text) {
        append_utf8(out, c);
    }
    return out;
}

// Lower case as a browser's toLowerCase gives it: a capital sigma that ends a word is ς.
std::u32string lower_case(const std::u32string& text) {
    std::u32string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = lower_case_of(text[i]);
        if (text[i] == U'Σ') {
            const bool after_letter = i > 0 && is_cased_letter(text[i - 1]);
            const bool before_letter = i + 1 < text.size() && is_cased_letter(text[i + 1]);
            c = after_letter && !before_letter ? U'ς' : U'σ';
        }
        out.push_back(c);
    }
    return out;
}

// What GitHub keeps of a heading in its id: letters, marks, digits and letter numbers, '_'
// and its kin, and '-'; a blank becomes '-'; everything else goes.
std::u32string id_characters(const std::u32string& text) {
    std::u32string id;
    for (const char32_t c : lower_case(composed(text))) {
        if (c == U' ') {
            id += U'-';
        } else if (c == U'-' || is_letter(c) || is_mark(c) ||
                   is_decimal_digit_or_letter_number(c) || is_connector_punctuation(c)) {
            id += c;
        }
    }
    return id;
}

// The anchor name of an id, in the letters a source's anchor names are made of: the plain
// letters inside each character (ü -> u, ß -> ss), what has none left out.
std::string anchor_name_of(const std::string& id) {
    std::string name;
    for (const char32_t c : decoded_text(id)) {
        if (c < 0x80) {
            if (is_ascii_letter(static_cast<char>(c)) || is_ascii_digit(static_cast<char>(c)) ||
                c == U'-' || c == U'_') {
                name += static_cast<char>(c);
            }
            continue;
        }
        const std::u32string plain = c == U'ß' ? U"ss" : stand_in_for(c).value_or(U"");
        for (const char32_t p : plain) {
            if (p < 0x80 &&
                (is_ascii_letter(static_cast<char>(p)) || is_ascii_digit(static_cast<char>(p)))) {
                name += static_cast<char>(lower_case_of(p));
            }
        }
    }
    return name;
}

} // namespace

std::string github_id(const std::string& text) {
    return utf8_text(id_characters(decoded_text(text)));
}

std::string HeadingIds::add(const std::string& text) {
    const std::string base = github_id(text);
    const int uses = id_uses_[base]++;
    const std::string id = uses == 0 ? base : base + "-" + std::to_string(uses);
    // An anchor name: ASCII letters, digits, '-' and '_', beginning with a letter.
    std::string name = anchor_name_of(id);
    if (name.empty() || !is_ascii_letter(name[0])) {
        name = "h-" + name;
    }
    // Names taken are tried once each: the count goes on from where it stopped for this name.
    std::string unique = name;
    int& n = next_number_.try_emplace(name, 2).first->second;
    while (anchor_names_.contains(unique)) {
        unique = name + "-" + std::to_string(n++);
    }
    anchor_names_.insert(unique);
    anchors_.try_emplace(id, unique);
    return unique;
}

std::string HeadingIds::anchor_for(const std::string& fragment) const {
    const std::u32string id = composed(decoded_text(percent_decoded(fragment)));
    for (const std::string& key :
         {utf8_text(id), utf8_text(lower_case(id)), github_id(utf8_text(id))}) {
        if (const auto found = anchors_.find(key); found != anchors_.end()) {
            return found->second;
        }
    }
    return {};
}

std::vector<std::string> HeadingIds::ids() const {
    std::vector<std::string> ids;
    for (const auto& [id, anchor] : anchors_) {
        ids.push_back(id);
    }
    return ids;
}

} // namespace tessel
