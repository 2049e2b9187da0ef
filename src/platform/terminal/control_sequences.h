#pragma once
// Reading the control sequences curses writes to the terminal: ESC [ parameters
// intermediates final, and their numeric parameters.

#include <cstddef>
#include <string_view>

namespace tessel {

constexpr char escape_character = '\x1b';

struct ControlSequence {
    std::string_view parameters; // without the private marker
    char private_marker = '\0';  // '?', '<', '=' or '>'
    bool has_intermediate = false;
    char final = '\0';
    size_t length = 0; // 0: cut short, not a whole sequence

    bool plain() const { return private_marker == '\0' && !has_intermediate; }
};

// True when `bytes` hold ESC [ at `at`.
bool is_control_sequence(std::string_view bytes, size_t at);
// The control sequence that starts at `at` (ESC [).
ControlSequence read_control_sequence(std::string_view bytes, size_t at);

// The numeric parameters of a sequence one by one ("1;38;5;12" gives 1, 38, 5, 12); an empty
// parameter is 0.
class Parameters {
  public:
    explicit Parameters(std::string_view text) : text_(text) {}
    bool next(int& value);

  private:
    std::string_view text_;
    size_t at_ = 0;
    bool done_ = false;
};

// Parameter `index` of `parameters`, or `fallback` where it is absent or 0 (as the cursor
// movements read them).
int parameter_or(std::string_view parameters, int index, int fallback);

} // namespace tessel
