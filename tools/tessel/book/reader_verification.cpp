#include "book/reader_verification.h"

#include "book/fingerprint.h"
#include "book/program_machine.h"
#include "book/reader_image.h"
#include "book/reader_templates.h"
#include "support/number_text.h"

#include <algorithm>
#include <optional>

namespace tessel {

namespace {

// The reader's parts: the settings record where the file has one.
std::optional<ReaderImage> parts_of(const Bytes& file, std::string& error) {
    auto image = locate_reader_parts({file, 0755}, true, error);
    if (!image) {
        // A file without a settings record gets a second chance. If that fails too, `error` holds
        // the second attempt's message. After a success it may still hold the first one's, so
        // callers must test the result and not the text.
        image = locate_reader_parts({file, 0755}, false, error);
    }
    return image;
}

// The book's bytes with what binding may change blanked at the reader's places: a block or a
// record anywhere else is program code.
Bytes code_at_places_of(const Bytes& book, const KnownReader& reader) {
    return program_code_bytes(book, reader.places);
}

// The reader at `path`, at the places its fingerprint file records, else where its markers are.
std::optional<KnownReader> known_reader(const std::string& path,
                                        const std::optional<BookPlaces>& recorded,
                                        std::string& error) {
    const auto contents = read_whole_file(path, error, book_read_limit);
    if (!contents) {
        return std::nullopt;
    }
    const auto image = parts_of(contents->bytes, error);
    if (!image) {
        return std::nullopt;
    }
    KnownReader reader;
    reader.target = machine_of_program(contents->bytes).target;
    reader.path = path;
    reader.places = recorded ? *recorded : places_of(*image);
    reader.code = program_code_bytes(contents->bytes, reader.places);
    reader.fingerprint = sha256_hex(reader.code);
    return reader;
}

// The fingerprint file beside a template, when it has a well-formed one.
std::optional<FingerprintRecord> recorded_fingerprint(const std::string& template_file) {
    std::string error;
    const auto recorded =
        read_whole_file(fingerprint_path(template_file), error, source_read_limit);
    if (!recorded) {
        return std::nullopt;
    }
    return read_fingerprint_text(std::string(recorded->bytes.begin(), recorded->bytes.end()));
}

// A template known here: its recorded fingerprint, else its file's own.
void add_known_template(const ReaderTemplate& found, const std::string& where,
                        std::vector<KnownReader>& readers) {
    const auto record = recorded_fingerprint(found.path);
    std::string error;
    auto reader =
        known_reader(found.path, record ? std::optional(record->places) : std::nullopt, error);
    if (!reader) {
        return;
    }
    reader->target = found.target;
    reader->version = TESSEL_VERSION;
    reader->where = where;
    if (record) {
        reader->fingerprint = record->sha256;
        reader->version = record->version.empty() ? reader->version : record->version;
    }
    readers.push_back(std::move(*reader));
}

// Where two files' program code first differs, and in how many bytes.
struct Difference {
    size_t first;
    size_t count;
};

Difference difference_of(const Bytes& a, const Bytes& b) {
    const size_t common = std::min(a.size(), b.size());
    // Bytes beyond the shorter file count as different, and `first` starts at the common length.
    // So 100 bytes against 104 with the same beginning give first 100 and count 4; equal files
    // give their size and 0.
    Difference difference{common, std::max(a.size(), b.size()) - common};
    for (size_t i = 0; i < common; ++i) {
        if (a[i] != b[i]) {
            difference.first = std::min(difference.first, i);
            ++difference.count;
        }
    }
    return difference;
}

std::string program_kind_of(const std::string& target) {
    return is_windows_target(target) ? "a Windows program" : "an ELF program";
}

std::string description_of(const KnownReader& reader) {
    return "a Tessel " + (reader.version.empty() ? std::string() : reader.version + " ") +
           "reader for " + reader.target + ", " + reader.where +
           "; only the document and its settings differ";
}

} // namespace

std::vector<KnownReader> installed_readers() {
    std::vector<KnownReader> readers;
    for (const ReaderTemplate& found : templates_in(template_folder())) {
        add_known_template(found, "as installed here", readers);
    }
    // The template as linked, unstripped, where `tessel` runs from its build tree: known by
    // the fingerprint the build wrote beside it.
    if (const auto built = build_tree_template()) {
        if (const auto record = recorded_fingerprint(*built)) {
            add_known_template({record->target, *built}, "as built here", readers);
        }
    }
    return readers;
}

std::vector<KnownReader> reader_at(const std::string& path, std::string& error) {
    auto reader = known_reader(path, std::nullopt, error);
    if (!reader) {
        return {};
    }
    if (reader->target.empty()) {
        reader->target = "an unknown machine";
    }
    reader->where = "the same as " + path;
    return {std::move(*reader)};
}

Verdict verify_book(const Bytes& file, const std::vector<KnownReader>& known) {
    const ProgramMachine machine = machine_of_program(file);
    if (machine.target.empty()) {
        return {VerdictKind::not_a_book, "not a Tessel book: " + machine.what};
    }
    std::string error;
    if (!locate_reader_parts({file, 0755}, false, error)) {
        return {VerdictKind::not_a_book, "not a Tessel book: " + error};
    }
    for (const KnownReader& reader : known) {
        if (reader.fingerprint == sha256_hex(code_at_places_of(file, reader))) {
            return {VerdictKind::genuine, description_of(reader)};
        }
    }
    const std::string differs = "the program code differs from every Tessel reader known here";
    const KnownReader* closest = nullptr;
    Difference closest_difference{};
    for (const KnownReader& reader : known) {
        if (reader.target != machine.target) {
            continue;
        }
        const Difference difference = difference_of(code_at_places_of(file, reader), reader.code);
        if (!closest || difference.count < closest_difference.count) {
            closest = &reader;
            closest_difference = difference;
        }
    }
    if (!closest) {
        return {VerdictKind::code_differs,
                differs + " (" + program_kind_of(machine.target) + " for " + machine.target +
                    ", and no Tessel reader for " + machine.target + " is known here)"};
    }
    return {VerdictKind::code_differs, differs + ": the closest is " + closest->path + " (" +
                                           closest->target + "), first different at offset " +
                                           with_thousands(closest_difference.first) + ", in " +
                                           with_thousands(closest_difference.count) +
                                           (closest_difference.count == 1 ? " byte" : " bytes")};
}

std::vector<std::string> permission_faults(unsigned permissions) {
    static constexpr struct {
        unsigned bit;
        const char* text;
    } faults[] = {
        {04000, "is set-uid: whoever runs it runs it as the file's owner, and its print dialog "
                "writes files as that owner; a book needs no such bit (chmod u-s)"},
        {02000, "is set-gid: whoever runs it runs it with the file's group, and its print dialog "
                "writes files as that group; a book needs no such bit (chmod g-s)"},
        {01000, "is sticky: a book needs no such bit (chmod -t)"},
    };
    std::vector<std::string> found;
    for (const auto& fault : faults) {
        if (permissions & fault.bit) {
            found.emplace_back(fault.text);
        }
    }
    return found;
}

} // namespace tessel
