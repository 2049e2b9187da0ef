/*
 * Turns a mistyped word into a hint by measuring how many edits separate it from the known names.
 * did_you_mean wraps the result of closest_name, which drops names by length before edit_distance
 * fills a table for each of the rest. An empty string stands for "no suggestion" all the way
 * through.
 */
#include "source/suggestions.h"

#include <algorithm>

namespace tessel {

namespace {

char folded(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Edits (insert, delete, replace, swap of neighbours) from one word to the other, ignoring case.
size_t edit_distance(const std::string& a, const std::string& b) {
    // d[i][j] is the distance between the first i bytes of a and the first j bytes of b, so row 0
    // and column 0 are pure insertions and deletions.
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i) {
        d[i][0] = i;
    }
    for (size_t j = 0; j <= b.size(); ++j) {
        d[0][j] = j;
    }
    for (size_t i = 1; i <= a.size(); ++i) {
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t cost = folded(a[i - 1]) == folded(b[j - 1]) ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // "lnik" against "link" gets here at i = 3, j = 3: d[1][1] + 1 gives 1, where two
            // replacements would cost 2.
            if (i > 1 && j > 1 && folded(a[i - 1]) == folded(b[j - 2]) &&
                folded(a[i - 2]) == folded(b[j - 1])) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[a.size()][b.size()];
}

} // namespace

std::string closest_name(const std::string& word, const std::vector<std::string>& names) {
    // Names far longer than any typing slip are not compared letter by letter.
    constexpr size_t longest_compared = 200;
    if (word.size() > longest_compared) {
        return {};
    }
    const size_t most_edits = word.size() <= 3 ? 1 : word.size() <= 8 ? 2 : 3;
    std::string best;
    size_t best_edits = most_edits + 1;
    for (const std::string& name : names) {
        // A difference in length is the least number of edits possible, so these names cannot
        // qualify. Subtracting the smaller size keeps the unsigned result from wrapping.
        if (name == word || name.size() > longest_compared ||
            (name.size() > word.size() ? name.size() - word.size() : word.size() - name.size()) >
                most_edits) {
            continue;
        }
        const size_t edits = edit_distance(word, name);
        // Strictly less, so the first of equally close names wins.
        if (edits < best_edits) {
            best = name;
            best_edits = edits;
        }
    }
    return best;
}

std::string did_you_mean(const std::string& word, const std::vector<std::string>& names) {
    const std::string name = closest_name(word, names);
    return name.empty() ? std::string() : "; did you mean '" + name + "'?";
}

} // namespace tessel
