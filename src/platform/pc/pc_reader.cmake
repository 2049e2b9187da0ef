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
# Volumes 2..N in the zero-initialised data behind a header in the initialised data: the
# loader reads the ELF program header, so `tessel` grows the segment's file image over just
# the volumes a book carries.
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/document/document_block.cpp PROPERTIES
    COMPILE_DEFINITIONS TESSEL_SPLIT_VOLUME_AREA)
target_link_options(tessel-reader-template PRIVATE -T ${TESSEL_PC_LINKER_SCRIPT}
    -Wl,--gc-sections)
include(${PROJECT_SOURCE_DIR}/cmake/code-pages.cmake)
tessel_add_code_page_tables(tessel-reader-template)
# The glyphs of the other pages' letters, which the reader loads into the adapter's font, read
# from a console font when the build runs.
include(${PROJECT_SOURCE_DIR}/cmake/pc-font.cmake)
set(TESSEL_PC_FONT_GENERATOR ${PROJECT_SOURCE_DIR}/cmake/generate-pc-font.cmake)
set(pc_font_header ${CMAKE_CURRENT_BINARY_DIR}/generated/platform/pc/pc_font_glyphs.h)
add_custom_command(OUTPUT ${pc_font_header}
    COMMAND ${CMAKE_COMMAND} -DPAGES=${TESSEL_CODE_PAGE_TABLES} -DFONT=${TESSEL_PC_FONT}
            -DOUTPUT=${pc_font_header} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/generated/font
            -P ${TESSEL_PC_FONT_GENERATOR}
    DEPENDS ${TESSEL_PC_FONT_GENERATOR} ${TESSEL_CODE_PAGE_TABLES} ${TESSEL_PC_FONT}
    COMMENT "Reading the code pages' glyphs from ${TESSEL_PC_FONT}"
    VERBATIM)
target_sources(tessel-reader-template PRIVATE ${pc_font_header})
