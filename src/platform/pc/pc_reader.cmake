# The reader for a PC with no operating system (cmake/toolchain-pc.cmake): the reader's core
# and its block as they are, the PC platform, its multiboot entry, linked by the reader's own
# linker script at 1 MiB with only what it uses.
enable_language(ASM)
file(GLOB TESSEL_PC_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
set(TESSEL_PC_LINKER_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/tessel-reader.ld)
add_executable(tessel-reader-template ${CMAKE_CURRENT_LIST_DIR}/multiboot_entry.S
    ${TESSEL_CORE_SOURCES} ${CMAKE_CURRENT_SOURCE_DIR}/document/document_block.cpp
    ${TESSEL_PC_SOURCES})
set_target_properties(tessel-reader-template PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${TESSEL_TEMPLATE_DIR}
    LINK_DEPENDS ${TESSEL_PC_LINKER_SCRIPT})
target_include_directories(tessel-reader-template PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(tessel-reader-template PRIVATE gcc)
target_compile_options(tessel-reader-template PRIVATE -ffunction-sections -fdata-sections)
target_link_options(tessel-reader-template PRIVATE -T ${TESSEL_PC_LINKER_SCRIPT}
    -Wl,--gc-sections)
include(${PROJECT_SOURCE_DIR}/cmake/code-pages.cmake)
tessel_add_code_page_tables(tessel-reader-template)
