#include "source/name_table.h"

namespace tessel {

namespace {

size_t hash_of(std::string_view name) {
    uint64_t hash = 14695981039346656037ULL; // FNV-1a
    for (const char c : name) {
        hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211ULL;
    }
    return static_cast<size_t>(hash);
}

} // namespace

std::string_view NameTable::name(uint32_t number) const {
    const size_t begin = starts_[number];
    const size_t end = number + 1 < starts_.size() ? starts_[number + 1] : text_.size();
    return std::string_view(text_).substr(begin, end - begin);
}

size_t NameTable::slot_of(std::string_view name) const {
    const size_t mask = slots_.size() - 1;
    for (size_t slot = hash_of(name) & mask;; slot = (slot + 1) & mask) {
        if (slots_[slot] == 0 || this->name(slots_[slot] - 1) == name) {
            return slot;
        }
    }
}

void NameTable::grow() {
    std::vector<uint32_t> old = std::move(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, 0);
    for (const uint32_t entry : old) {
        if (entry != 0) {
            slots_[slot_of(name(entry - 1))] = entry;
        }
    }
}

uint32_t NameTable::add(std::string_view name) {
    // At most half the slots full, so that a search ends soon.
    if (2 * (starts_.size() + 1) > slots_.size()) {
        grow();
    }
    const size_t slot = slot_of(name);
    if (slots_[slot] != 0) {
        return slots_[slot] - 1;
    }
    const auto number = static_cast<uint32_t>(starts_.size());
    starts_.push_back(static_cast<uint32_t>(text_.size()));
    text_ += name;
    slots_[slot] = number + 1;
    return number;
}

std::optional<uint32_t> NameTable::find(std::string_view name) const {
    if (slots_.empty()) {
        return std::nullopt;
    }
    const size_t slot = slot_of(name);
    if (slots_[slot] == 0) {
        return std::nullopt;
    }
    return slots_[slot] - 1;
}

} // namespace tessel
