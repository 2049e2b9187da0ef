#pragma once
// The bell: the PC's speaker driven by the interval timer's channel 2 for a tenth of a second.

#include <cstdint>

namespace tessel::pc {

class IntervalTimer;

class PcSpeaker {
  public:
    explicit PcSpeaker(IntervalTimer& timer) : timer_(timer) {}
    void ring();

  private:
    static constexpr uint16_t bell_milliseconds = 100;

    IntervalTimer& timer_;
};

} // namespace tessel::pc
