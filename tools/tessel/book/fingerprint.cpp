/*
 * Hashes a reader file so that binding a different document or different settings leaves the
 * result unchanged. The work is done on a copy: the changeable parts are zeroed there, and SHA-256
 * runs over the whole copy at its full length. The second half turns the result into a small text
 * of key and value lines and parses it back.
 */
#include "book/fingerprint.h"

#include "document/document_block.h"

#include <algorithm>
#include <nettle/sha2.h>
#include <sstream>

namespace tessel {

Bytes program_code_bytes(const ReaderImage& image) {
    Bytes code = image.bytes;
    uint8_t* block = code.data() + image.block_offset;
    // Two ranges are cleared because the block marker stands between them and keeps its bytes.
    std::fill(block, block + image_marker_offset, 0);
    std::fill(block + text_area_offset, block + sizeof(DocumentBlock), 0);
    if (image.settings_offset) {
        uint8_t* record = code.data() + *image.settings_offset;
        std::fill(record, record + sizeof(SettingsRecord), 0);
    }
    return code;
}

std::string sha256_hex(const Bytes& bytes) {
    sha256_ctx context;
    sha256_init(&context);
    sha256_update(&context, bytes.size(), bytes.data());
    uint8_t digest[SHA256_DIGEST_SIZE];
    sha256_digest(&context, sizeof digest, digest);
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    // The high half comes first, so 0x9F becomes "9f".
    for (const uint8_t byte : digest) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

std::string fingerprint_of(const ReaderImage& image) {
    return sha256_hex(program_code_bytes(image));
}

std::string fingerprint_file_text(const FingerprintRecord& record) {
    return "sha256 " + record.sha256 + "\ntarget " + record.target + "\nversion " + record.version +
           "\n";
}

std::optional<FingerprintRecord> read_fingerprint_text(const std::string& text) {
    FingerprintRecord record;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const size_t space = line.find(' ');
        // Without a space the whole line is the key and the value is empty. Unknown keys are
        // skipped, and a repeated key keeps its last value.
        const std::string key = line.substr(0, space);
        const std::string value = space == line.npos ? std::string() : line.substr(space + 1);
        if (key == "sha256") {
            record.sha256 = value;
        } else if (key == "target") {
            record.target = value;
        } else if (key == "version") {
            record.version = value;
        }
    }
    // Only the hash decides; target and version may be empty. Upper-case digits are refused.
    const bool well_formed = record.sha256.size() == 64 &&
                             std::all_of(record.sha256.begin(), record.sha256.end(), [](char c) {
                                 return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
                             });
    if (!well_formed) {
        return std::nullopt;
    }
    return record;
}

} // namespace tessel
