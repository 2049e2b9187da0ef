#include "book/reader_verification.h"

#include "book/fingerprint.h"
#include "book/number_text.h"
#include "book/program_machine.h"
#include "book/reader_image.h"
#include "book/reader_templates.h"

#include <algorithm>
#include <optional>

namespace tessel {

namespace {

// The reader's parts: the settings record where the file has one.
std::optional<ReaderImage> parts_of(const Bytes& file, std::string& error) {
    auto image = locate_reader_parts({file, 0755}, true, error);
    if (!image) {
        image = locate_reader_parts({file, 0755}, false, error);
    }
    return image;
}

std::optional<KnownReader> known_reader(const std::string& path, std::string& error) {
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
    reader.code = program_code_bytes(*image);
    reader.fingerprint = sha256_hex(reader.code);
    return reader;
}

// Where two files' program code first differs, and in how many bytes.
struct Difference {
    size_t first;
    size_t count;
};

Difference difference_of(const Bytes& a, const Bytes& b) {
    const size_t common = std::min(a.size(), b.size());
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
        std::string error;
        auto reader = known_reader(found.path, error);
        if (!reader) {
            continue;
        }
        reader->target = found.target;
        reader->version = TESSEL_VERSION;
        reader->where = "as installed here";
        const auto recorded =
            read_whole_file(fingerprint_path(found.path), error, source_read_limit);
        const auto record =
            recorded
                ? read_fingerprint_text(std::string(recorded->bytes.begin(), recorded->bytes.end()))
                : std::nullopt;
        if (record) {
            reader->fingerprint = record->sha256;
            reader->version = record->version.empty() ? reader->version : record->version;
        }
        readers.push_back(std::move(*reader));
    }
    return readers;
}

std::vector<KnownReader> reader_at(const std::string& path, std::string& error) {
    auto reader = known_reader(path, error);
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
    const auto image = parts_of(file, error);
    if (!image) {
        return {VerdictKind::not_a_book, "not a Tessel book: " + error};
    }
    const Bytes code = program_code_bytes(*image);
    const std::string fingerprint = sha256_hex(code);
    for (const KnownReader& reader : known) {
        if (reader.fingerprint == fingerprint) {
            return {VerdictKind::genuine, description_of(reader)};
        }
    }
    const std::string differs = "the program code differs from every Tessel reader known here";
    const KnownReader* closest = nullptr;
    Difference closest_difference{};
    for (const KnownReader& reader : known) {
        if (reader.target != machine.target || reader.code.empty()) {
            continue;
        }
        const Difference difference = difference_of(code, reader.code);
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

} // namespace tessel
