#pragma once
// The command line of `tessel`: which command, on which files, with which options.

#include "source/code_page_choice.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tessel {

enum class Command {
    help,
    version,
    bind,
    check,
    extract,
    info,
    targets,
    verify,
    html,
    import,
    preview,
    boot_image
};

struct ToolRequest {
    Command command = Command::help;
    std::string input;                    // SOURCE, DOCUMENT or BOOK
    std::vector<std::string> more_inputs; // bind --raw A B C: the documents of volumes 2..N
    uint32_t volume = 0;                  // extract --raw --volume N; 0 when not given
    std::string output;                   // -o; empty when not given
    std::string reader;                   // --reader; empty for the reader beside `tessel`
    std::string target;                   // --target; empty for the reader beside `tessel`
    bool all_targets = false;
    std::string against; // verify --against; empty for the templates installed with `tessel`
    bool raw = false;
    bool book = false;                             // html --book: the input is a book
    std::optional<std::array<uint8_t, 3>> colours; // --colours: bar, normal, highlight
    std::string from;    // --from: "markdown" or "tessel"; empty: by the extension
    uint32_t width = 78; // --width: the columns that Markdown text is filled to
    bool width_given = false;
    std::string title;                // --title: a Markdown book's title
    std::string print;                // --print: none, printer or file, for a Markdown book
    std::string markdown_colours;     // --colours for a Markdown book, as "@colours" takes it
    std::vector<std::string> allowed; // --allow: warning kinds silenced
    bool transliterate = false;       // --transliterate
    std::optional<CodePageRequest> code_page; // --codepage N|auto
    bool quiet = false;                       // -q: bind prints no summary
    std::string help_for; // help: the command whose help is asked for ("" the tool's)
};

struct ParsedArguments {
    std::optional<ToolRequest> request;
    std::string usage_error; // one line, when `request` is empty
};

// Reads the arguments after the program name.
ParsedArguments parse_arguments(const std::vector<std::string>& arguments);

// Reads "70,9F,9E": three attributes of two hexadecimal digits each.
std::optional<std::array<uint8_t, 3>> parse_colour_list(const std::string& text);

} // namespace tessel
