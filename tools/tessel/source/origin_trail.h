#pragma once
// Where each byte of a book's text comes from in its source, kept in about a byte and a
// quarter per byte instead of the eight of a line and column each: most bytes come from the
// character after the one before, or from the start of the next line, and take one code.

#include "source/diagnostics.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tessel {

class OriginTrail {
  public:
    void push_back(Origin origin);
    // The origins [from, to) of `other`, in order, after this trail's own.
    void append(const OriginTrail& other, size_t from, size_t to);
    void append(const OriginTrail& other) { append(other, 0, other.size()); }
    Origin operator[](size_t index) const;
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Gives back the memory (the trail of a text no longer needed).
    void release();

    // Reads a trail in order from `index` on, one origin at a time.
    class Reader {
      public:
        Reader(const OriginTrail& trail, size_t index);
        Origin next();

      private:
        const OriginTrail& trail_;
        size_t index_;
        size_t code_;
        Origin last_;
    };

  private:
    // Every `stride`th origin is kept whole, where reading may start.
    static constexpr size_t stride = 64;
    struct Mark {
        Origin origin;
        size_t code; // where the codes of the origins after it start
    };

    std::vector<uint8_t> codes_;
    std::vector<Mark> marks_;
    size_t size_ = 0;
    Origin last_;
};

} // namespace tessel
