#pragma once
// The width of the PC text screen a book is shown on, in columns: the reader draws every line
// in it, and `tessel` measures lines against it.

namespace tessel {

constexpr int screen_columns = 80;

} // namespace tessel
