#pragma once
// Whether a file is a Tessel reader with a document in it: its fingerprint compared with the
// fingerprints of the readers known here. Nothing of the file is ever run.

#include "book/fingerprint.h"
#include "support/file_access.h"

#include <string>
#include <vector>

namespace tessel {

// A reader that books are compared with.
struct KnownReader {
    std::string target;      // the machine it is for
    std::string version;     // the Tessel version, when known
    std::string where;       // "as installed here", or "the same as PATH"
    std::string path;        // the reader's file
    std::string fingerprint; // as recorded beside it, else computed from the file
    BookPlaces places;       // where its block and its record lie, recorded or found
    Bytes code;              // the file with its document and settings blanked
};

// The templates installed with `tessel` (see reader_templates.h), each with its recorded
// fingerprint where one is beside it. A template that cannot be read is left out.
std::vector<KnownReader> installed_readers();

// The one reader named by `verify --against`; on failure nothing, and `error` says why.
std::vector<KnownReader> reader_at(const std::string& path, std::string& error);

enum class VerdictKind { genuine, code_differs, not_a_book };

struct Verdict {
    VerdictKind kind;
    std::string text; // one line, without the file's name
};

Verdict verify_book(const Bytes& file, const std::vector<KnownReader>& known);

// What is wrong with a book's permission bits, one text for each of set-uid, set-gid and
// sticky that it has ("is set-uid: …", to follow the book's name); none for a sound book.
std::vector<std::string> permission_faults(unsigned permissions);

} // namespace tessel
