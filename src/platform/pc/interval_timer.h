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
    explicit IntervalTimer(const InterruptTable& interrupts) : interrupts_(interrupts) {}
    // Starts the channel; each tick (interrupt line 0) is counted and wakes a waiting processor.
    void start();
    // Waits at least the time (at most a tick more) while keys typed meanwhile are taken into
    // `keyboard`'s queue.
    void delay(uint16_t milliseconds) override;
    void set_keyboard(ScanCodeKeyboard& keyboard) { keyboard_ = &keyboard; }

  private:
    const InterruptTable& interrupts_;
    ScanCodeKeyboard* keyboard_ = nullptr;
};

} // namespace tessel::pc
