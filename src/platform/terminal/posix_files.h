#pragma once
// Output files by the name typed: the name is a path, relative to the current folder, only
// ever opened (never handed to a shell).

#include "platform/files.h"
#include "platform/terminal/file_stream.h"

#include <functional>
#include <utility>

namespace tessel {

class PosixFiles : public Files {
  public:
    // `before_wait` runs before the reader waits for a file that takes no bytes (a named pipe).
    explicit PosixFiles(std::function<void()> before_wait = {}) {
        stream_.set_before_wait(std::move(before_wait));
    }

    NameKind kind_of(const ShortString& name) override;
    // The stream lives in this object: one output file at a time.
    OutputStream* create(const ShortString& name, bool replace) override;

  private:
    FileStream stream_;
};

} // namespace tessel
