// `tessel boot-image BOOK -o IMAGE`: a book for a PC (bound with --target pc) as a bootable
// CD or USB image.

#include "book/book_output.h"
#include "book/boot_image.h"
#include "book/program_machine.h"
#include "commands/commands.h"
#include "support/number_text.h"

#include <ostream>

namespace tessel {

int run_boot_image(const ToolRequest& request, std::ostream& out, std::ostream& err) {
    std::string reason;
    auto contents = read_whole_file(request.input, reason, book_read_limit);
    if (!contents) {
        err << "tessel: " << request.input << ": cannot read: " << reason << '\n';
        return 1;
    }
    const ProgramMachine machine = machine_of_program(contents->bytes);
    if (machine.target != "pc") {
        err << "tessel: " << request.input << ": not a book for a PC with no operating system ("
            << machine.what << "); bind one with --target pc\n";
        return 1;
    }
    if (!output_path_allowed(request.output, request.input, request.input, err)) {
        return 1;
    }
    const auto book = load_reader(request.input, true, err);
    if (!book) {
        return 1;
    }
    const auto image = make_boot_image(book->bytes, book->document(), reason);
    if (!image) {
        err << "tessel: " << request.output << ": no boot image made: " << reason << '\n';
        return 1;
    }
    if (!write_file_replacing(request.output, *image, 0644, reason)) {
        err << "tessel: " << request.output << ": " << reason << '\n';
        return 1;
    }
    out << request.output << ": boot image of " << request.input << ", "
        << with_thousands(image->size()) << " bytes (GRUB starts the book at once)\n";
    return 0;
}

} // namespace tessel
