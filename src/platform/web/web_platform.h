#pragma once
// The reader's platform in a web page: the services of the page's host script, gathered into
// the one `Platform` record that the reader's core is given.

#include "platform/platform.h"
#include "platform/web/web_screen.h"
#include "platform/web/web_services.h"

namespace tessel::web {

class WebPlatform {
  public:
    WebPlatform();
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;
    Platform& platform() { return platform_; }

  private:
    WebScreen screen_;
    WebConsole console_;
    WebKeyboard keyboard_;
    NoPrinter printer_;
    DownloadFiles files_;
    WebClock clock_;
    WebCommandLine command_line_;
    Platform platform_;
};

} // namespace tessel::web
