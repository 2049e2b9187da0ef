// `tessel`, the authoring tool of Tessel books.

#include "commands/tool_main.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include <malloc.h>

int main(int argc, char** argv) {
    // Every block of more than 128 KiB in pages of its own, given back when it is freed: the
    // tool's large texts (a source, its lines, a book's bytes and their places) follow one
    // another, and the one read last then never stands on top of the ones freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    std::vector<std::string> arguments(argv + 1, argv + argc);
    int status = tessel::run_tool(arguments, std::cout, std::cerr);
    // What a command wrote may still be held back: a standard output that cannot take it
    // (a full disk, a closed pipe) makes the command fail, whatever it printed.
    errno = 0;
    std::cout.flush();
    const bool flushed = std::cout.good() && std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
    if (!flushed) {
        const int reason = errno;
        std::cerr << "tessel: cannot write to standard output"
                  << (reason != 0 ? std::string(": ") + std::strerror(reason) : std::string())
                  << '\n';
        status = 1;
    }
    return status;
}
