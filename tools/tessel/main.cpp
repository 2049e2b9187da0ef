// `tessel`, the authoring tool of Tessel books.

#include "commands/tool_main.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return tessel::run_tool(arguments, std::cout, std::cerr);
}
