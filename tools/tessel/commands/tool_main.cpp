#include "commands/tool_main.h"

#include "commands/arguments.h"
#include "commands/commands.h"
#include "commands/usage.h"

#include <ostream>

namespace tessel {

namespace {} // namespace

int run_tool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    const ParsedArguments parsed = parse_arguments(arguments);
    if (!parsed.request) {
        err << "tessel: " << parsed.usage_error << " (try 'tessel --help')\n";
        return 2;
    }
    const ToolRequest& request = *parsed.request;
    switch (request.command) {
    case Command::help:
        if (const CommandUsage* usage = command_usage_named(request.help_for)) {
            out << command_help_text(*usage);
        } else {
            out << tool_help_text();
        }
        return 0;
    case Command::version:
        out << "tessel " TESSEL_VERSION "\n";
        return 0;
    case Command::bind:
        return request.raw ? run_bind_raw(request, out, err) : run_bind(request, out, err);
    case Command::check:
        return run_check(request, out, err);
    case Command::extract:
        return run_extract(request, out, err);
    case Command::info:
        return run_info(request, out, err);
    case Command::targets:
        return run_targets(request, out, err);
    case Command::verify:
        return run_verify(request, out, err);
    case Command::html:
        return run_html(request, out, err);
    case Command::import:
        return run_import(request, out, err);
    case Command::preview:
        return run_preview(request, out, err);
    case Command::boot_image:
        return run_boot_image(request, out, err);
    }
    return 2;
}

} // namespace tessel
