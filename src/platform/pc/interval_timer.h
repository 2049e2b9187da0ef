#pragma once
// The programmable interval timer's channel 0, ticking a thousand times a second: elapsed time
// read from its counter, and the clock service's delay, asleep between ticks.

#include "platform/clock.h"

#include <cstdint>

namespace tessel::pc {

class ScanCodeKeyboard;

class IntervalTimer : public Clock {
  public:
    // Starts the channel; its tick (interrupt line 0) wakes a waiting processor.
    void start();
    // Milliseconds since `start`, counted by each look at the counter: the counter must be
    // looked at at least once a millisecond for the count to keep up, which every wait does
    // (a tick wakes it).
    uint32_t elapsed_milliseconds();
    // Waits the time while keys typed meanwhile are taken into `keyboard`'s queue.
    void delay(uint16_t milliseconds) override;
    void set_keyboard(ScanCodeKeyboard& keyboard) { keyboard_ = &keyboard; }

  private:
    uint16_t read_counter();

    ScanCodeKeyboard* keyboard_ = nullptr;
    uint16_t last_count_ = 0;
    uint32_t elapsed_counts_ = 0;
};

} // namespace tessel::pc
