#pragma once
// "Did you mean": the known name closest to a mistyped one.

#include <string>
#include <vector>

namespace tessel {

// The name among `names` nearest to `word` (a few typing slips away at most), or "".
std::string closest_name(const std::string& word, const std::vector<std::string>& names);

// "; did you mean 'link'?" for the closest name, or "" when none is close.
std::string did_you_mean(const std::string& word, const std::vector<std::string>& names);

} // namespace tessel
