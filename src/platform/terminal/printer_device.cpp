#include "platform/terminal/printer_device.h"

#include "platform/terminal/printer_status.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessel {

const char* PrinterDevice::device_path() {
    const char* named = std::getenv("TESSEL_PRINTER");
    return named != nullptr && named[0] != '\0' ? named : "/dev/lp0";
}

uint8_t PrinterDevice::status() {
    int fd = ::open(device_path(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    const char* named = std::getenv("TESSEL_PRINTER");
    if (fd < 0 && errno == ENOENT && named != nullptr && named[0] != '\0') {
        // A file the user named as the printer is made on the first job, like a printer that
        // starts with an empty sheet; a folder that does not exist leaves it not ready.
        fd = ::open(named, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    }
    if (fd < 0) {
        return printer_not_ready_status;
    }
    uint8_t status = printer_ready_status;
    struct stat entry {};
    int port_status = 0;
    // Only a character device is asked: the request number means nothing to anything else.
    if (::fstat(fd, &entry) == 0 && S_ISCHR(entry.st_mode) &&
        ::ioctl(fd, LPGETSTATUS, &port_status) == 0) {
        status = bios_printer_status(port_status);
    }
    ::close(fd);
    return status;
}

OutputStream& PrinterDevice::open() {
    stream_.open(device_path());
    return stream_;
}

} // namespace tessel
