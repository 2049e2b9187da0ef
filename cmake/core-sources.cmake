# The reader's core as every platform compiles it (the terminal, the web page and the others):
# its folders under src/, without the terminal reader's main and without the block the reader
# carries, which each program adds as its own.
set(TESSEL_CORE_FOLDERS common document viewer screen prompts search print)

# Sets RESULT to the core's sources under SOURCE_ROOT (the src/ folder).
function(tessel_core_sources result source_root)
    set(patterns)
    foreach(folder ${TESSEL_CORE_FOLDERS})
        list(APPEND patterns ${source_root}/${folder}/*.cpp)
    endforeach()
    file(GLOB sources CONFIGURE_DEPENDS ${patterns})
    list(FILTER sources EXCLUDE REGEX ".*/viewer/main\\.cpp$")
    list(FILTER sources EXCLUDE REGEX ".*/document/document_block\\.cpp$")
    set(${result} ${sources} PARENT_SCOPE)
endfunction()
