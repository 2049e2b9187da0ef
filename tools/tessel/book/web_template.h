#pragma once
// Where `tessel html` finds the reader for web pages: the module and the page template, beside
// the running `tessel` as built, else in the folder of the installed programs' shared data.

#include <string>

namespace tessel {

inline constexpr const char* web_module_name = "tessel-web.wasm";
inline constexpr const char* web_page_name = "tessel-page.html";

// The folder holding both files; empty when no place has them, with `looked_in` naming the
// places looked in.
std::string web_template_folder(std::string& looked_in);

} // namespace tessel
