#pragma once
// Output files by the name typed: the name is a path, relative to the current folder, only
// ever opened (never handed to a shell).

#include "platform/files.h"
#include "platform/terminal/file_stream.h"

namespace tessel {

class PosixFiles : public Files {
  public:
    bool open_for_reading(const ShortString& name) override;
    // The stream lives in this object: one output file at a time.
    OutputStream* create(const ShortString& name) override;

  private:
    FileStream stream_;
};

} // namespace tessel
