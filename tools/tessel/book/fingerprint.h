#pragma once
// The fingerprint of a reader's file: the SHA-256 of the file with every byte that binding a
// book may change blanked to zeros (the document block's stored length, text area and colour
// defaults, and the whole settings record). Two files with the same fingerprint carry the
// same program code; they differ at most in their document and its settings.

#include "book/reader_image.h"

#include <optional>
#include <string>

namespace tessel {

// The file's bytes with the parts a book may change set to zero.
Bytes program_code_bytes(const ReaderImage& image);

// The SHA-256 of `bytes` as 64 lower-case hexadecimal digits.
std::string sha256_hex(const Bytes& bytes);

// The fingerprint of the file: sha256_hex(program_code_bytes(image)).
std::string fingerprint_of(const ReaderImage& image);

// The fingerprint file written beside each template when it is built:
//   sha256 HEX
//   target TARGET
//   version VERSION
struct FingerprintRecord {
    std::string sha256;
    std::string target;
    std::string version;
};
std::string fingerprint_file_text(const FingerprintRecord& record);
// Nothing when the text lacks a well-formed sha256 line.
std::optional<FingerprintRecord> read_fingerprint_text(const std::string& text);

} // namespace tessel
