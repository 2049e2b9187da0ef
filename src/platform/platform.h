#pragma once
// The machine services the reader's core uses, one interface each.

#include "platform/clock.h"
#include "platform/command_line.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "platform/video.h"
#include "platform/volume_pages.h"

namespace tessel {

struct Platform {
    Keyboard& keyboard;
    Console& console;
    Video& video;
    Printer& printer;
    Files& files;
    Clock& clock;
    CommandLine& command_line;
    // Where the machine can give back a volume's memory; none where it cannot.
    VolumePages* volume_pages = nullptr;
};

} // namespace tessel
