#pragma once
// The ids that GitHub gives headings (the targets of "[text](#id)"), and the anchor names of
// the book source made from them.

#include <map>
#include <set>
#include <string>
#include <vector>

namespace tessel {

class HeadingIds {
  public:
    // Keeps an anchor name for other use (the contents page's own).
    void reserve_anchor(const std::string& name) { anchor_names_.insert(name); }
    // Takes the next heading's text; returns its anchor name.
    std::string add(const std::string& text);
    // The anchor of the heading that "#fragment" names, or "".
    std::string anchor_for(const std::string& fragment) const;
    // Every id, for "did you mean".
    std::vector<std::string> ids() const;

  private:
    std::map<std::string, std::string> anchors_; // GitHub id -> anchor name
    std::map<std::string, int> id_uses_;
    std::set<std::string> anchor_names_;
    std::map<std::string, int> next_number_; // anchor name -> the next "-N" to try for it
};

// GitHub's id of a heading (composed, in lower case): letters, marks, digits and '_' kept,
// blanks as '-', other punctuation, symbols and emoji left out.
std::string github_id(const std::string& text);

} // namespace tessel
