#include "source/include_files.h"

#include "source/source_parser.h"
#include "support/number_text.h"

#include <map>

#include <sys/stat.h>

namespace tessel {

namespace {

// Files inside one another, at most: enough for chapters in parts, and a bound for the stack.
constexpr size_t most_nested_files = 16;

// The same file reached by another path or through a link compares equal here, which comparing
// path names would miss.
struct FileIdentity {
    dev_t device;
    ino_t inode;
    bool operator==(const FileIdentity&) const = default;
};

class IncludeReader {
  public:
    explicit IncludeReader(Diagnostics& diagnostics) : diagnostics_(diagnostics) {
        map_.files.emplace_back(); // the main file keeps the caller's name
    }

    void read(const Bytes& bytes, const std::string& path, uint32_t file, uint32_t occurrence) {
        Diagnostics local;
        const uint32_t first_global = next_number();
        uint32_t line_count = 0;
        decode_source(bytes, local, [&](uint32_t number, const std::string& text) {
            line_count = number;
            lines_.add(text);
            if (text.compare(0, 8, "@include") != 0 ||
                (text.size() > 8 && text[8] != ' ' && text[8] != '\t')) {
                return;
            }
            const size_t runs_before = map_.runs.size();
            include(SourceLine{number, characters_of_line(text)}, next_number() - 1, path);
            if (map_.runs.size() != runs_before) {
                map_.runs.push_back({next_number(), file, number + 1, occurrence});
            }
        });
        if (included_) {
            map_.run_end = next_number() - 1;
        }
        const auto global_of = [&](uint32_t line) {
            if (line_count == 0) {
                return next_number();
            }
            line = line < 1 || line > line_count ? line_count : line;
            if (!included_) {
                return first_global + (line - 1);
            }
            // The global numbers of this reading's lines count on from its runs' first lines;
            // only the few faults kept are looked up, so the runs are not indexed for it.
            const MappedRun* from = nullptr;
            for (const MappedRun& run : map_.runs) {
                if (run.occurrence == occurrence && run.file == file && run.line <= line) {
                    from = &run;
                }
            }
            return from ? from->first + (line - from->line) : first_global + (line - 1);
        };
        for (const Diagnostic& item : local.in_source_order()) {
            diagnostics_.error({global_of(item.origin.line), item.origin.column}, item.message,
                               item.source_advice);
        }
    }

    SourceLines lines_;
    SourceMap map_;
    bool included_ = false;
    size_t bytes_read_ = 0; // of every file read so far, the main one too
    // The chain from the main file down to the one being read, not every file seen, so one file
    // may be included twice, one after the other.
    std::vector<std::pair<FileIdentity, std::string>> open_files_;

  private:
    uint32_t next_number() const { return static_cast<uint32_t>(lines_.size() + 1); }

    // The index of `path` among the map's files, each name kept once.
    uint32_t file_index(const std::string& path) {
        const auto [found, added] =
            file_indices_.try_emplace(path, static_cast<uint32_t>(map_.files.size()));
        if (added) {
            map_.files.push_back(path);
        }
        return found->second;
    }

    void include(const SourceLine& line, uint32_t number, const std::string& including) {
        size_t begin = 8; // after "@include"
        while (begin < line.text.size() && is_blank(line.text[begin])) {
            ++begin;
        }
        size_t end = line.text.size();
        while (end > begin && is_blank(line.text[end - 1])) {
            --end;
        }
        const Origin origin{number, static_cast<uint32_t>(begin + 1)};
        if (begin == end) {
            diagnostics_.error({number, 1}, "@include wants the name of a source file");
            return;
        }
        const std::string name = utf8_of(line.text.substr(begin, end - begin));
        std::string path = name;
        if (name[0] != '/') {
            const size_t slash = including.rfind('/');
            path = slash == std::string::npos ? name : including.substr(0, slash + 1) + name;
        }
        bool pushed = false;
        struct stat status {};
        if (::stat(path.c_str(), &status) == 0) {
            const FileIdentity identity{status.st_dev, status.st_ino};
            for (const auto& [open, open_name] : open_files_) {
                if (open == identity) {
                    diagnostics_.error(origin, "'" + name + "' is " + open_name +
                                                   ", which is already being read: a cycle of "
                                                   "@include would never end");
                    return;
                }
            }
            if (open_files_.size() >= most_nested_files) {
                diagnostics_.error(origin, "files included more than " +
                                               std::to_string(most_nested_files) + " deep");
                return;
            }
            open_files_.emplace_back(identity, path);
            pushed = true;
        }
        std::string reason;
        const auto contents = read_whole_file(path, reason, source_read_limit);
        if (!contents) {
            diagnostics_.error(origin, "cannot read '" + path + "': " + reason);
            if (pushed) {
                open_files_.pop_back();
            }
            return;
        }
        // All files together are one source, within the limit of one.
        if (contents->bytes.size() > source_read_limit.most_bytes - bytes_read_) {
            diagnostics_.error(origin, "'" + name + "' (" + with_thousands(contents->bytes.size()) +
                                           " bytes) takes the source past the " +
                                           with_thousands(source_read_limit.most_bytes) +
                                           " bytes that a book source may have, its included "
                                           "files counted");
            if (pushed) {
                open_files_.pop_back();
            }
            return;
        }
        bytes_read_ += contents->bytes.size();
        if (!included_) {
            // The lines of the main file so far, each at its own place.
            map_.runs.push_back({1, 0, 1, 0});
            included_ = true;
        }
        const uint32_t occurrence = ++readings_;
        map_.runs.push_back({next_number(), file_index(path), 1, occurrence});
        read(contents->bytes, path, file_index(path), occurrence);
        if (pushed) {
            open_files_.pop_back();
        }
    }

    Diagnostics& diagnostics_;
    std::map<std::string, uint32_t> file_indices_;
    uint32_t readings_ = 0; // of included files
};

} // namespace

bool is_include_line(const SourceLine& line) {
    static const std::u32string word = U"@include";
    return line.text.compare(0, word.size(), word) == 0 &&
           (line.text.size() == word.size() || is_blank(line.text[word.size()]));
}

SourceLines read_with_includes(const Bytes& source, const std::string& path,
                               Diagnostics& diagnostics) {
    IncludeReader reader(diagnostics);
    struct stat status {};
    if (!path.empty() && ::stat(path.c_str(), &status) == 0) {
        reader.open_files_.emplace_back(FileIdentity{status.st_dev, status.st_ino}, path);
    }
    reader.bytes_read_ = source.size();
    reader.read(source, path, 0, 0);
    if (reader.included_) {
        diagnostics.set_source_map(std::move(reader.map_));
    }
    return std::move(reader.lines_);
}

} // namespace tessel
