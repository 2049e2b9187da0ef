# The machines a book can be made for, read from cmake/targets.list (the one list of them):
# TESSEL_TARGET_NAMES in the list's order, and for each NAME the variables
# TESSEL_TARGET_<NAME>_TEMPLATE, _ENDING ("" for none), _KIND and _WORDS.
set(TESSEL_TARGET_LIST ${CMAKE_CURRENT_LIST_DIR}/targets.list)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TESSEL_TARGET_LIST})
file(STRINGS ${TESSEL_TARGET_LIST} tessel_target_lines REGEX "^[^# \t]")
set(TESSEL_TARGET_NAMES)
foreach(line IN LISTS tessel_target_lines)
    if(NOT line MATCHES "^([^ \t]+)[ \t]+([^ \t]+)[ \t]+([^ \t]+)[ \t]+([^ \t]+)[ \t]+([^ \t]+)[ \t]+([^ \t]+)[ \t]+(.+)$")
        message(FATAL_ERROR "${TESSEL_TARGET_LIST}: a target's line needs seven columns: ${line}")
    endif()
    set(name ${CMAKE_MATCH_1})
    list(APPEND TESSEL_TARGET_NAMES ${name})
    set(TESSEL_TARGET_${name}_TEMPLATE ${CMAKE_MATCH_2})
    set(TESSEL_TARGET_${name}_ENDING ${CMAKE_MATCH_3})
    if(CMAKE_MATCH_3 STREQUAL "-")
        set(TESSEL_TARGET_${name}_ENDING "")
    endif()
    set(TESSEL_TARGET_${name}_KIND ${CMAKE_MATCH_4})
    set(TESSEL_TARGET_${name}_WORDS "${CMAKE_MATCH_7}")
endforeach()

# Writes the list as a C++ table for the authoring tool to HEADER, changed only when the list is.
function(tessel_write_target_table header)
    set(rows "")
    foreach(name IN LISTS TESSEL_TARGET_NAMES)
        string(APPEND rows "    {\"${name}\", \"${TESSEL_TARGET_${name}_TEMPLATE}\", "
               "\"${TESSEL_TARGET_${name}_ENDING}\", TargetKind::${TESSEL_TARGET_${name}_KIND}, "
               "\"${TESSEL_TARGET_${name}_WORDS}\"},\n")
    endforeach()
    set(text "#pragma once
// Made by cmake/targets.cmake from cmake/targets.list: the machines a book can be made for.

namespace tessel {

enum class TargetKind { elf, multiboot, pe };

struct TargetFacts {
    const char* name;          // --target NAME, lib/tessel/NAME/
    const char* template_file; // the template's file name in lib/tessel/NAME/
    const char* book_ending;   // what the name of a book for it ends in
    TargetKind kind;           // the program file
    const char* words;         // the machine in words
};

inline constexpr TargetFacts target_table[] = {
${rows}};

} // namespace tessel
")
    file(WRITE ${header}.new "${text}")
    file(COPY_FILE ${header}.new ${header} ONLY_IF_DIFFERENT)
    file(REMOVE ${header}.new)
endfunction()
