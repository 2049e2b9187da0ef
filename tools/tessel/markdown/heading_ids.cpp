/*
 * Gives each heading an id as GitHub would and a unique anchor name for the book source, and finds
 * the anchor again from a link's fragment. Reserved names have to be set aside before the headings
 * are added, and the headings added in text order, since the numbers after repeated ones depend on
 * it. Lookups come after the last heading, or links to later headings find nothing.
 */
#include "markdown/heading_ids.h"

#include <vector>

namespace tessel {

namespace {

bool is_ascii_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_ascii_digit(char c) {
    return c >= '0' && c <= '9';
}

int hex_value(char c) {
    if (is_ascii_digit(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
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

std::string lower_case(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

} // namespace

// Each blank gives its own '-', even where punctuation between blanks falls out: "C++ & C" becomes
// "c--c".
std::string github_id(const std::string& text) {
    std::string id;
    for (const char c : lower_case(text)) {
        const auto byte = static_cast<unsigned char>(c);
        if (is_ascii_letter(c) || is_ascii_digit(c) || c == '-' || c == '_' || byte >= 0x80) {
            id += c;
        } else if (c == ' ') {
            id += '-';
        }
    }
    return id;
}

std::string HeadingIds::add(const std::string& text) {
    const std::string base = github_id(text);
    // The first use keeps the bare id, the second gets "-1": two headings "Intro" are "intro" and
    // "intro-1".
    const int uses = id_uses_[base]++;
    const std::string id = uses == 0 ? base : base + "-" + std::to_string(uses);
    // An anchor name: ASCII letters, digits, '-' and '_', beginning with a letter.
    std::string name;
    for (const char c : id) {
        if (is_ascii_letter(c) || is_ascii_digit(c) || c == '-' || c == '_') {
            name += c;
        }
    }
    // "2024" becomes "h-2024", and a heading with nothing usable "h-", so an anchor name is never
    // empty.
    if (name.empty() || !is_ascii_letter(name[0])) {
        name = "h-" + name;
    }
    // Names taken are tried once each: the count goes on from where it stopped for this name.
    std::string unique = name;
    // Numbers start at 2: with "contents" reserved, a heading "Contents" gets the anchor
    // "contents-2".
    int& n = next_number_.try_emplace(name, 2).first->second;
    while (anchor_names_.contains(unique)) {
        unique = name + "-" + std::to_string(n++);
    }
    anchor_names_.insert(unique);
    // An id already there keeps its first anchor: after "A" and "A-1", another "A" also has the id
    // "a-1", but its anchor is "a-1-2" and the id still leads to the second heading.
    anchors_.try_emplace(id, unique);
    return unique;
}

std::string HeadingIds::anchor_for(const std::string& fragment) const {
    const std::string id = percent_decoded(fragment);
    // From the exact id to the loosest reading: "What%20Is%20It" is found only by the third key,
    // "what-is-it".
    for (const std::string& key : {id, lower_case(id), github_id(id)}) {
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
