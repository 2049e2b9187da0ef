// `tessel verify BOOK [--against READER]`: whether BOOK is a Tessel reader with a document in
// it, by its fingerprint; the book is only read, never run.

#include "book/reader_image.h"
#include "book/reader_templates.h"
#include "book/reader_verification.h"
#include "commands/commands.h"
#include "support/file_access.h"

#include <ostream>

namespace tessel {

int run_verify(const ToolRequest& request, std::ostream& out, std::ostream& err) {
    std::string reason;
    const auto contents = read_whole_file(request.input, reason, book_read_limit);
    if (!contents) {
        err << "tessel: " << request.input << ": cannot read: " << reason << '\n';
        return 1;
    }
    std::vector<KnownReader> known;
    if (!request.against.empty()) {
        known = reader_at(request.against, reason);
        if (known.empty()) {
            err << "tessel: " << request.against << ": not a reader to compare with: " << reason
                << '\n';
            return 1;
        }
    } else {
        known = installed_readers();
        if (known.empty()) {
            err << "tessel: no reader templates found in " << template_folder()
                << "; name one with --against READER\n";
            return 1;
        }
    }
    const Verdict verdict = verify_book(contents->bytes, known);
    out << request.input << ": " << verdict.text << '\n';
    const auto faults = permission_faults(contents->permissions);
    for (const std::string& fault : faults) {
        out << request.input << " " << fault << '\n';
    }
    // The volumes are document, not code; but a volume table the reader refuses is no book.
    std::optional<std::string> volumes;
    if (const auto image = locate_reader_parts(*contents, false, reason)) {
        volumes = volume_fault(*image);
    }
    if (volumes) {
        out << request.input << ": " << *volumes << "; the reader refuses this book\n";
    }
    return verdict.kind == VerdictKind::genuine && faults.empty() && !volumes ? 0 : 1;
}

} // namespace tessel
