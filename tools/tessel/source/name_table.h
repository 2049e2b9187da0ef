#pragma once
// The names of a source's anchors, and of the anchors its links lead to, each kept once and
// known by its number: a source of hundreds of thousands of anchors costs a few bytes more
// than their names for each, not a tree node and a string.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessel {

class NameTable {
  public:
    // The number of `name`, added when it is new (numbers count from 0 in the order added).
    uint32_t add(std::string_view name);
    std::optional<uint32_t> find(std::string_view name) const;
    std::string_view name(uint32_t number) const;
    size_t size() const { return starts_.size(); }

  private:
    // Where the name stands in `slots_`, or the empty slot where it would go.
    size_t slot_of(std::string_view name) const;
    void grow();

    std::string text_;             // every name, one after another
    std::vector<uint32_t> starts_; // where name k starts in `text_`; it ends where k + 1 starts
    std::vector<uint32_t> slots_;  // a hash table of name numbers + 1; 0 is an empty slot
};

} // namespace tessel
