#pragma once
// The commands and options of `tessel` in one table: the option parser, the help text (of the
// whole tool and of each command) and the man page's synopsis all follow it.

#include "commands/arguments.h"

#include <string>
#include <vector>

namespace tessel {

struct OptionUsage {
    const char* name;  // "--output"
    const char* alias; // "-o", or nullptr
    const char* value; // what it takes ("FILE"), or nullptr for a switch
    const char* meaning;
};

struct CommandUsage {
    Command command;
    const char* name;
    std::vector<const char*> forms;   // each a way to call it, after "tessel "
    const char* meaning;              // what it does, lines of at most 74 characters
    std::vector<const char*> options; // the options it takes, by name
};

const std::vector<OptionUsage>& option_usages();
const std::vector<CommandUsage>& command_usages();

// The option of that name or alias, or nullptr.
const OptionUsage* option_named(const std::string& word);
// Every option's name and alias, for "did you mean".
std::vector<std::string> option_words();
// The command of that name, or nullptr.
const CommandUsage* command_usage_named(const std::string& word);

// `tessel --help`.
std::string tool_help_text();
// `tessel COMMAND --help`: its forms, what it does, and its options.
std::string command_help_text(const CommandUsage& usage);

} // namespace tessel
