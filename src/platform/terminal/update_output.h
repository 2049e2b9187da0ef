#pragma once
// What curses writes for one screen update, on its way to the terminal.
//
// Curses ends every update by setting the terminal back to plain attributes and its own
// colours, and the next update of the reader sets its colours again before it draws: the
// reset at the end is held back, and sent at the start of the next output only where that
// output would draw, erase or scroll before it has set both colours.
//
// What goes on is written the shorter way with the same meaning (see shorter_sequences.h).

#include <string>
#include <string_view>

namespace tessel {

class UpdateOutput {
  public:
    // The terminal's texts for "colours to the terminal's own" and "all attributes off", as
    // curses sends them (either may be empty).
    void set_resets(std::string_view colours_reset, std::string_view attributes_reset);

    // Appends to `out` what the terminal is to get for the `bytes` curses wrote for one
    // update of a terminal of `lines` x `columns`.
    void take_update(std::string_view bytes, int lines, int columns, std::string& out);
    // Appends the reset held back, if any: before anything else writes to the terminal.
    void release(std::string& out);
    bool holding() const { return !held_.empty(); }

  private:
    // The length of the run of reset texts that `bytes` ends with.
    size_t trailing_reset(std::string_view bytes) const;
    // True when `bytes` set both colours, or reset them, before anything that shows the
    // terminal's current attributes (drawing, erasing, scrolling); false when they use the
    // attributes first; `unknown` when they do neither.
    enum class Need { reset, none, unknown };
    Need need_for(std::string_view bytes) const;

    std::string resets_[4];
    std::string held_;
};

// True when `bytes` leave an attribute other than the colours on (bold, underline, blink,
// reverse...), read from plain attributes: their SGR sequences in order.
bool leaves_attributes_on(std::string_view bytes);

} // namespace tessel
