#pragma once
// The programmable interval timer's channel 0, ticking a hundred times a second into the
// interrupt table's count: the clock service's delay, asleep between ticks.

#include "platform/clock.h"
#include "platform/pc/interrupt_table.h"

#include <cstdint>

namespace tessel::pc {

class ScanCodeKeyboard;

class IntervalTimer : public Clock {
  public:
    // `keyboard` takes the keys typed while a delay waits.
    IntervalTimer(const InterruptTable& interrupts, ScanCodeKeyboard& keyboard)
        : interrupts_(interrupts), keyboard_(keyboard) {}
    // Starts the channel; each tick (interrupt line 0) is counted and wakes a waiting processor.
    void start();
    // Waits at least the time (at most a tick more) while keys typed meanwhile are taken into
    // the keyboard's queue.
    void delay(uint16_t milliseconds) override;

  private:
    const InterruptTable& interrupts_;
    ScanCodeKeyboard& keyboard_;
};

} // namespace tessel::pc
