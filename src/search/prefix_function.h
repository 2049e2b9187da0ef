#pragma once
// The prefix function of the search pattern: for each length k of a partial match, the length
// of the longest proper prefix of the pattern that is also a suffix of its first k characters.
// When a character breaks a partial match, Find falls back to that shorter partial match and
// compares the same character again, so that an occurrence that begins inside a broken partial
// match is still found without the scan moving back.

#include "common/short_string.h"

#include <cstdint>

namespace tessel {

// The longest search pattern.
constexpr int most_pattern_characters = 28;

struct PrefixFunction {
    // fallback[k] for a partial match of k characters, k = 1 .. pattern length.
    uint8_t fallback[most_pattern_characters + 1] = {};
};

inline PrefixFunction prefix_function_of(const ShortString& pattern, int n) {
    PrefixFunction table;
    int k = 0;
    for (int i = 1; i < n; ++i) {
        while (k > 0 && pattern[i] != pattern[k]) {
            k = table.fallback[k];
        }
        if (pattern[i] == pattern[k]) {
            ++k;
        }
        table.fallback[i + 1] = static_cast<uint8_t>(k);
    }
    return table;
}

} // namespace tessel
