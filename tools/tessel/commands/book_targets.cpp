#include "commands/book_targets.h"

#include "book/book_output.h"
#include "book/reader_templates.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <sys/stat.h>

namespace tessel {

namespace {

// A book for Windows is named as its programs are, NAME.exe.
std::string book_file_name(const std::string& output, const std::string& target) {
    if (!is_windows_target(target)) {
        return output;
    }
    const std::string suffix = book_file_ending(target);
    if (output.size() < suffix.size()) {
        return output + suffix;
    }
    std::string ending = output.substr(output.size() - suffix.size());
    for (char& c : ending) {
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return ending == suffix ? output : output + suffix;
}

} // namespace

std::optional<std::vector<BookOutput>> book_outputs(const ToolRequest& request, std::ostream& err) {
    if (request.target.empty() && !request.all_targets) {
        return std::vector<BookOutput>{{reader_path_for(request.reader), request.output}};
    }
    const std::string folder = template_folder();
    if (!request.target.empty()) {
        const std::string path = template_path(folder, request.target);
        struct stat status {};
        if (::stat(path.c_str(), &status) != 0) {
            err << "tessel: no reader template for " << request.target << ": looked for " << path
                << " (" << std::strerror(errno) << "); 'tessel targets' lists those there are\n";
            return std::nullopt;
        }
        return std::vector<BookOutput>{{path, book_file_name(request.output, request.target)}};
    }
    const std::vector<ReaderTemplate> found = templates_in(folder);
    if (found.empty()) {
        err << "tessel: no reader templates found in " << folder << '\n';
        return std::nullopt;
    }
    const std::string name = std::filesystem::path(request.input).stem().string();
    std::vector<BookOutput> outputs;
    for (const ReaderTemplate& reader : found) {
        outputs.push_back({reader.path, request.output + "/" + name + "-" + reader.target +
                                            book_file_ending(reader.target)});
    }
    return outputs;
}

// Stops at the first refused pair, so a single bad name holds back the whole set.
bool book_outputs_allowed(const std::vector<BookOutput>& outputs, const std::string& input,
                          std::ostream& err) {
    for (const BookOutput& output : outputs) {
        if (!output_path_allowed(output.book, output.reader, input, err)) {
            return false;
        }
    }
    return true;
}

namespace {

bool make_book_folder(const ToolRequest& request, std::ostream& err) {
    if (!request.all_targets) {
        return true;
    }
    struct stat status {};
    // When stat fails for whatever reason, mkdir below is tried and its error is the one reported.
    // mkdir makes one level only, so a missing parent folder is a failure.
    if (::stat(request.output.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode)) {
            return true;
        }
        err << "tessel: " << request.output
            << ": is not a folder; --all-targets writes one book for each target into the "
               "folder it names\n";
        return false;
    }
    if (::mkdir(request.output.c_str(), 0755) != 0) {
        err << "tessel: " << request.output
            << ": cannot make the folder of the books: " << std::strerror(errno) << '\n';
        return false;
    }
    return true;
}

} // namespace

bool write_books(const std::vector<ReaderImage>& images, const std::vector<BookOutput>& outputs,
                 const ToolRequest& request, std::ostream& err) {
    if (!make_book_folder(request, err)) {
        return false;
    }
    // Stops at the first failure; the books written before it stay on disk.
    for (size_t i = 0; i < images.size(); ++i) {
        if (!write_book(images[i], outputs[i].book, err)) {
            return false;
        }
    }
    return true;
}

} // namespace tessel
