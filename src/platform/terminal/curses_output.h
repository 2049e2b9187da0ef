#pragma once
// The way from curses to the terminal. Curses writes to a descriptor of its own on the
// terminal; while it updates the screen that descriptor is turned into an in-memory file, and
// what curses wrote goes on to the terminal through UpdateOutput (which holds back the
// attribute reset at the end of each update).

#include "platform/terminal/update_output.h"

#include <cstdio>
#include <string>

namespace tessel {

class CursesOutput {
  public:
    CursesOutput() = default;
    CursesOutput(const CursesOutput&) = delete;
    CursesOutput& operator=(const CursesOutput&) = delete;
    ~CursesOutput() { close(); }

    // The stream for curses to write to: a descriptor of its own on the terminal, or standard
    // output itself where none can be made (then updates go straight to the terminal).
    FILE* open();
    // Once curses runs: takes the terminal's reset texts from its description.
    void take_resets();
    // Brings the terminal up to date (curses' doupdate) through UpdateOutput.
    void update();
    // Sends the reset held back, if any: before curses ends or anything else draws.
    void release();
    // After curses has ended.
    void close();

  private:
    void send(const std::string& bytes);

    FILE* stream_ = nullptr;
    int curses_fd_ = -1;
    int memory_fd_ = -1;
    UpdateOutput output_;
    std::string caught_;
    std::string sent_;
};

} // namespace tessel
