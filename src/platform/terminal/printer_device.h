#pragma once
// The printer "LPT1": the device named by the environment variable TESSEL_PRINTER, else
// /dev/lp0. A regular file named there is appended to, like a printer that keeps printing,
// and made when it does not exist yet.

#include "platform/printer.h"
#include "platform/terminal/device_stream.h"

#include <functional>
#include <optional>
#include <utility>

namespace tessel {

class PrinterDevice : public Printer {
  public:
    // `before_wait` runs before the reader waits for a printer that takes no bytes; `keys`
    // is the keyboard watched meanwhile, so that Esc still cancels the job.
    explicit PrinterDevice(std::function<void()> before_wait = {},
                           std::optional<KeyWatch> keys = std::nullopt) {
        stream_.set_before_wait(std::move(before_wait));
        if (keys) {
            stream_.set_key_watch(std::move(*keys));
        }
    }

    // The path that "LPT1" stands for.
    static const char* device_path();

    // The parallel port's status where the device answers the status request; ready when it
    // cannot answer but can be opened for writing (a missing file named by TESSEL_PRINTER is
    // made then); not ready when it cannot be opened.
    uint8_t status() override;
    OutputStream& open() override;

  private:
    DeviceStream stream_;
};

} // namespace tessel
