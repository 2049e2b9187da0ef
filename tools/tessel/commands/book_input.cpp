#include "commands/book_input.h"

#include "book/document_shape.h"
#include "markdown/markdown_import.h"
#include "support/number_text.h"

#include <ostream>

namespace tessel {

namespace {

// Lowers only the letters A to Z of `text`, so `ending` must be given in lower case: "NOTES.MD"
// ends with ".md", but nothing ends with ".MD".
bool ends_with(const std::string& text, const std::string& ending) {
    if (text.size() < ending.size()) {
        return false;
    }
    for (size_t i = 0; i < ending.size(); ++i) {
        char c = text[text.size() - ending.size() + i];
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (c != ending[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

bool reads_markdown(const ToolRequest& request) {
    // A --from that was given outweighs the file name, so a file ending in .md can still be read
    // as a book source.
    if (!request.from.empty()) {
        return request.from == "markdown";
    }
    return ends_with(request.input, ".md") || ends_with(request.input, ".markdown");
}

ImportOptions import_options_of(const ToolRequest& request) {
    ImportOptions options;
    options.width = request.width;
    options.width_given = request.width_given;
    options.transliterate = request.transliterate;
    options.code_page = request.code_page;
    options.title = title_from_file_name(request.input);
    options.given_title = request.title;
    options.print = request.print;
    options.colours = request.markdown_colours;
    options.allowed = request.allowed;
    return options;
}

std::string title_from_file_name(const std::string& path) {
    const size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    // Only the last extension goes: "docs/guide.v2.md" gives "guide.v2". A name whose only dot
    // comes first, such as ".md", is kept whole, since cutting it would leave an empty title.
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::optional<CompiledBook> compile_input(const ToolRequest& request, std::ostream& err,
                                          const char* made) {
    const std::string& path = request.input;
    std::string reason;
    auto input = read_whole_file(path, reason,
                                 reads_markdown(request) ? markdown_read_limit : source_read_limit);
    if (!input) {
        err << "tessel: " << path << ": cannot read: " << reason << '\n';
        return std::nullopt;
    }
    Diagnostics diagnostics;
    CompiledBook book;
    if (reads_markdown(request)) {
        ImportedSource imported =
            import_markdown(std::move(input->bytes), import_options_of(request), diagnostics);
        // The source's diagnostics at their places in the Markdown text, in one list with the
        // import's own.
        Diagnostics source_diagnostics;
        source_diagnostics.set_source_map(std::move(imported.map));
        Bytes source(imported.text.begin(), imported.text.end());
        std::string().swap(imported.text);
        book = compile_source(source, source_diagnostics);
        diagnostics.add_mapped(source_diagnostics);
        book.transliterated = std::move(imported.transliterated);
    } else {
        CompileOptions options;
        options.path = path;
        options.transliterate = request.transliterate;
        options.code_page = request.code_page;
        for (const std::string& kind : request.allowed) {
            diagnostics.allow(kind);
        }
        book = compile_source(input->bytes, diagnostics, options);
    }
    diagnostics.print(err, path);
    if (!book.transliterated.empty()) {
        err << "tessel: " << path << ": " << book.transliterated.text() << '\n';
    }
    if (diagnostics.has_errors()) {
        err << "tessel: " << path << ": " << errors_text(diagnostics) << "; no " << made
            << " written\n";
        return std::nullopt;
    }
    return book;
}

std::string errors_text(const Diagnostics& diagnostics) {
    return with_thousands(static_cast<uint64_t>(diagnostics.error_count())) +
           (diagnostics.error_count() == 1 ? " error" : " errors");
}

std::string book_summary(const Bytes& document, uint16_t code_page) {
    const DocumentShape shape = shape_of_document(document);
    return with_thousands(document.size()) + " of " + with_thousands(most_document_characters) +
           " bytes, " + with_thousands(shape.line_count()) + " of " +
           with_thousands(most_document_lines) + " lines, " + std::to_string(shape.picks.size()) +
           " of " + std::to_string(pick_table_entries) + " menu picks, " +
           with_thousands(shape.markers.size()) + (shape.markers.size() == 1 ? " link" : " links") +
           (code_page != default_code_page_number ? ", code page " + std::to_string(code_page)
                                                  : "");
}

} // namespace tessel

namespace tessel {

std::vector<Bytes> more_volume_documents(const CompiledBook& book) {
    std::vector<Bytes> documents;
    for (const CompiledVolume& volume : book.more_volumes) {
        documents.push_back(volume.document);
    }
    return documents;
}

void write_book_summary(std::ostream& out, const std::string& name, const CompiledBook& book) {
    write_volumes_summary(out, name, book.document, more_volume_documents(book),
                          book.settings.code_page);
}

void write_volumes_summary(std::ostream& out, const std::string& name, const Bytes& first,
                           const std::vector<Bytes>& more_volumes, uint16_t code_page) {
    if (more_volumes.empty()) {
        out << name << ": " << book_summary(first, code_page) << '\n';
        return;
    }
    // The page is the book's, named once for all its volumes.
    out << name << ": " << more_volumes.size() + 1 << " volumes"
        << (code_page != default_code_page_number ? ", code page " + std::to_string(code_page) : "")
        << '\n';
    out << name << ": volume 1: " << book_summary(first) << '\n';
    for (size_t k = 0; k < more_volumes.size(); ++k) {
        out << name << ": volume " << k + 2 << ": " << book_summary(more_volumes[k]) << '\n';
    }
}

} // namespace tessel
