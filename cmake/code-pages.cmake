# The glyph tables of the code pages, generated from the C library's iconv when the build
# runs (cmake/generate-code-pages.cmake) and compiled into `target`.
set(TESSEL_CODE_PAGE_GENERATOR ${CMAKE_CURRENT_LIST_DIR}/generate-code-pages.cmake)

function(tessel_add_code_page_tables target)
    set(folder ${CMAKE_CURRENT_BINARY_DIR}/generated)
    set(header ${folder}/common/code_page_tables.h)
    add_custom_command(OUTPUT ${header}
        COMMAND ${CMAKE_COMMAND} -DOUTPUT=${header} -DWORK=${folder}/iconv
                -P ${TESSEL_CODE_PAGE_GENERATOR}
        DEPENDS ${TESSEL_CODE_PAGE_GENERATOR}
        COMMENT "Reading the code pages from iconv"
        VERBATIM)
    target_sources(${target} PRIVATE ${header})
    target_include_directories(${target} PUBLIC ${folder})
    # The generated header, for the generators that read the tables.
    set(TESSEL_CODE_PAGE_TABLES ${header} PARENT_SCOPE)
endfunction()
