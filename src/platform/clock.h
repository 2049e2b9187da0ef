#pragma once
// The clock service: a delay that brings the screen up to date and then sleeps; keys typed
// meanwhile stay queued.

#include <cstdint>

namespace tessel {

class Clock {
  public:
    virtual ~Clock() = default;
    virtual void delay(uint16_t milliseconds) = 0;
};

} // namespace tessel
