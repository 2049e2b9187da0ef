#include "platform/pc/pc_platform.h"

namespace tessel::pc {

PcPlatform::PcPlatform(const char* command_line)
    : timer_(interrupts_, keyboard_), speaker_(timer_), screen_(speaker_), printer_(keyboard_),
      command_line_(command_line), platform_{keyboard_, screen_, screen_,      printer_,
                                             files_,    timer_,  command_line_} {
    interrupts_.install();
    timer_.start();
}

} // namespace tessel::pc
