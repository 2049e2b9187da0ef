// `tessel-fingerprint READER TARGET VERSION FILE`: writes the fingerprint of a freshly built
// reader template into FILE, the record that `tessel verify` compares books with. A step of
// the build, not installed.

#include "book/fingerprint.h"
#include "book/reader_image.h"

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: tessel-fingerprint READER TARGET VERSION FILE\n";
        return 2;
    }
    const std::string reader = argv[1];
    std::string error;
    auto contents = tessel::read_whole_file(reader, error, tessel::book_read_limit);
    const auto image =
        contents ? tessel::locate_reader_parts(std::move(*contents), true, error) : std::nullopt;
    if (!image) {
        std::cerr << "tessel-fingerprint: " << reader << ": " << error << '\n';
        return 1;
    }
    const std::string text = tessel::fingerprint_file_text(
        {tessel::fingerprint_of(*image), argv[2], argv[3], tessel::places_of(*image)});
    if (!tessel::write_file_replacing(argv[4], tessel::Bytes(text.begin(), text.end()), 0644,
                                      error)) {
        std::cerr << "tessel-fingerprint: " << argv[4] << ": " << error << '\n';
        return 1;
    }
    return 0;
}
