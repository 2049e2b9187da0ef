#pragma once
// A bootable CD or USB image of a book for a PC with no operating system: the book and a
// GRUB menu that starts it at once, made into one ISO 9660 image by Debian's grub-mkrescue
// (packages grub-pc-bin and xorriso). The image boots from a CD, from a USB stick written
// with it byte for byte, or in a virtual machine.

#include "support/file_access.h"

#include <optional>
#include <string>

namespace tessel {

// The GRUB configuration that starts the book at /boot/book.elf with no menu shown; its one
// entry is named by the document's header line (its printable ASCII), else "Tessel book".
std::string boot_menu_text(const Bytes& document);

// Makes the image of `book` (a pc book's file, carrying `document`); on failure nothing, and
// `error` says why (a missing program names its package).
std::optional<Bytes> make_boot_image(const Bytes& book, const Bytes& document, std::string& error);

} // namespace tessel
