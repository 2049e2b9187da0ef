#include "book/boot_image.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tessel {

namespace {

// The programs the image is made with, and the Debian packages they come in.
struct NeededProgram {
    const char* name;
    const char* package;
};
constexpr NeededProgram needed_programs[] = {
    {"grub-mkrescue", "grub-common"},
    {"xorriso", "xorriso"},
};
// GRUB's modules for a PC's BIOS, which grub-mkrescue puts into the image.
constexpr const char* bios_modules_folder = "/usr/lib/grub/i386-pc";

bool program_on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size()) {
        const size_t end = std::min(folders.find(':', start), folders.size());
        const std::string folder = folders.substr(start, end - start);
        if (!folder.empty() && ::access((folder + "/" + name).c_str(), X_OK) == 0) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

std::optional<std::string> missing_program() {
    for (const NeededProgram& program : needed_programs) {
        if (!program_on_path(program.name)) {
            return std::string(program.name) + " is not installed (Debian package " +
                   program.package + ")";
        }
    }
    if (!std::filesystem::is_directory(bios_modules_folder)) {
        return std::string("GRUB's modules for a PC's BIOS are not installed (") +
               bios_modules_folder + ", Debian package grub-pc-bin)";
    }
    return std::nullopt;
}

// The header line's printable ASCII, trimmed; "Tessel book" without one.
std::string menu_title(const Bytes& document) {
    std::string title;
    if (!document.empty() && (document[0] == '#' || document[0] == 'f' || document[0] == 'p')) {
        for (size_t i = 1; i < document.size() && document[i] != 13; ++i) {
            const uint8_t c = document[i];
            title += c >= ' ' && c <= '~' ? static_cast<char>(c) : ' ';
        }
    }
    const size_t first = title.find_first_not_of(' ');
    if (first == std::string::npos) {
        return "Tessel book";
    }
    return title.substr(first, title.find_last_not_of(' ') - first + 1);
}

// A GRUB word in single quotes, a quote in it written as '\''.
std::string grub_quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

bool write_text_file(const std::filesystem::path& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
    file.close();
    return static_cast<bool>(file);
}

bool write_bytes_file(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    file.close();
    return static_cast<bool>(file);
}

// The words of the grub-mkrescue command. Only the modules that read the menu and start a
// multiboot program, and none of GRUB's fonts, translations and themes: an image of under a
// megabyte. With SOURCE_DATE_EPOCH set, as for a reproducible build, every date in the image
// is that time, so that one book always gives the same image.
std::vector<std::string> grub_mkrescue_words(const std::filesystem::path& image,
                                             const std::filesystem::path& tree) {
    std::vector<std::string> words = {
        "grub-mkrescue", "-o",
        image.string(),  "--install-modules=normal configfile multiboot",
        "--fonts=",      "--locales=",
        "--themes=",     tree.string()};
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    const std::string seconds = epoch ? epoch : "";
    if (seconds.empty() || seconds.size() > 12 ||
        seconds.find_first_not_of("0123456789") != std::string::npos) {
        return words;
    }
    const std::time_t time = static_cast<std::time_t>(std::stoll(seconds));
    std::tm utc{};
    char stamp[32];
    if (::gmtime_r(&time, &utc) == nullptr ||
        std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S00", &utc) == 0) {
        return words;
    }
    // What follows "--" goes to xorriso: the volume's dates and every file's.
    words.insert(words.end(), {"--", "-volume_date", "uuid", stamp, "-volume_date",
                               "all_file_dates", "=" + seconds});
    return words;
}

// Runs grub-mkrescue with its output into `log`; true when it succeeded.
bool run_grub_mkrescue(const std::filesystem::path& image, const std::filesystem::path& tree,
                       const std::filesystem::path& log, std::string& error) {
    const std::vector<std::string> words = grub_mkrescue_words(image, tree);
    std::vector<char*> arguments;
    for (const std::string& word : words) {
        arguments.push_back(const_cast<char*>(word.c_str()));
    }
    arguments.push_back(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        error = std::string("cannot start grub-mkrescue: ") + std::strerror(errno);
        return false;
    }
    if (child == 0) {
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out >= 0) {
            ::dup2(out, STDOUT_FILENO);
            ::dup2(out, STDERR_FILENO);
        }
        const int nothing = ::open("/dev/null", O_RDONLY);
        if (nothing >= 0) {
            ::dup2(nothing, STDIN_FILENO);
        }
        ::execvp(arguments[0], arguments.data());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            error = std::string("cannot wait for grub-mkrescue: ") + std::strerror(errno);
            return false;
        }
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        return true;
    }
    std::ifstream text(log);
    std::string said, line;
    while (std::getline(text, line)) {
        said = line.empty() ? said : line; // the last thing it said
    }
    error = "grub-mkrescue failed" + (said.empty() ? std::string() : ": " + said);
    return false;
}

// A folder of its own under the system's temporary folder, removed when this goes.
struct TemporaryFolder {
    std::filesystem::path path;
    ~TemporaryFolder() {
        if (!path.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    }
};

} // namespace

std::string boot_menu_text(const Bytes& document) {
    return "# Starts the book at once: it is the only entry.\n"
           "set timeout=0\n"
           "set default=0\n"
           "menuentry " +
           grub_quoted(menu_title(document)) +
           " {\n"
           "    multiboot /boot/book.elf\n"
           "    boot\n"
           "}\n";
}

std::optional<Bytes> make_boot_image(const Bytes& book, const Bytes& document, std::string& error) {
    if (const auto missing = missing_program()) {
        error = *missing;
        return std::nullopt;
    }
    std::error_code failure;
    std::string pattern = (std::filesystem::temp_directory_path(failure) / "tessel-boot-XXXXXX");
    if (failure || ::mkdtemp(pattern.data()) == nullptr) {
        error = std::string("cannot make a temporary folder: ") +
                (failure ? failure.message() : std::strerror(errno));
        return std::nullopt;
    }
    TemporaryFolder folder{pattern};
    const std::filesystem::path tree = folder.path / "tree";
    std::filesystem::create_directories(tree / "boot" / "grub", failure);
    if (failure || !write_bytes_file(tree / "boot" / "book.elf", book) ||
        !write_text_file(tree / "boot" / "grub" / "grub.cfg", boot_menu_text(document))) {
        error = "cannot write the image's files in " + folder.path.string();
        return std::nullopt;
    }
    const std::filesystem::path image = folder.path / "book.iso";
    if (!run_grub_mkrescue(image, tree, folder.path / "grub-mkrescue.log", error)) {
        return std::nullopt;
    }
    const ReadLimit image_limit{64 * 1024 * 1024, true, "a boot image",
                                "GRUB and a book make a few megabytes"};
    auto contents = read_whole_file(image.string(), error, image_limit);
    if (!contents) {
        error = "cannot read the image grub-mkrescue made: " + error;
        return std::nullopt;
    }
    return std::move(contents->bytes);
}

} // namespace tessel
