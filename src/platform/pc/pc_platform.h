#pragma once
// The reader's platform on a PC with no operating system: the devices written directly,
// gathered into the one `Platform` record that the reader's core is given.

#include "platform/pc/boot_services.h"
#include "platform/pc/interrupt_table.h"
#include "platform/pc/interval_timer.h"
#include "platform/pc/parallel_printer.h"
#include "platform/pc/pc_speaker.h"
#include "platform/pc/scan_code_keyboard.h"
#include "platform/pc/vga_text_screen.h"
#include "platform/platform.h"

namespace tessel::pc {

class PcPlatform {
  public:
    // Installs the interrupt table and starts the timer; `command_line` is the loader's.
    explicit PcPlatform(const char* command_line);
    PcPlatform(const PcPlatform&) = delete;
    PcPlatform& operator=(const PcPlatform&) = delete;
    Platform& platform() { return platform_; }
    VgaTextScreen& screen() { return screen_; }

  private:
    InterruptTable interrupts_;
    IntervalTimer timer_;
    PcSpeaker speaker_;
    VgaTextScreen screen_;
    ScanCodeKeyboard keyboard_;
    ParallelPrinter printer_;
    NoFiles files_;
    BootCommandLine command_line_;
    Platform platform_;
};

} // namespace tessel::pc
