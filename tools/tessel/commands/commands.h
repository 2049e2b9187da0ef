#pragma once
// The commands of `tessel`, each returning the exit status.

#include "commands/arguments.h"

#include <iosfwd>

namespace tessel {

int run_bind_raw(const ToolRequest& request, std::ostream& out, std::ostream& err);
int run_bind(const ToolRequest& request, std::ostream& out, std::ostream& err);
int run_check(const ToolRequest& request, std::ostream& out, std::ostream& err);
int run_extract(const ToolRequest& request, std::ostream& out, std::ostream& err);
int run_html(const ToolRequest& request, std::ostream& out, std::ostream& err);
int run_info(const ToolRequest& request, std::ostream& out, std::ostream& err);
int run_targets(const ToolRequest& request, std::ostream& out, std::ostream& err);
int run_verify(const ToolRequest& request, std::ostream& out, std::ostream& err);
int run_import(const ToolRequest& request, std::ostream& out, std::ostream& err);
int run_boot_image(const ToolRequest& request, std::ostream& out, std::ostream& err);
int run_preview(const ToolRequest& request, std::ostream& out, std::ostream& err);

} // namespace tessel
