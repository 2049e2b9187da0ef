# The reader template as it is installed: stripped, in lib/tessel/TARGET/tessel-reader with
# its fingerprint beside it, the same folders in the build as under the install prefix, so
# that `tessel` finds its templates from its own folder in both. The debug build of the
# template stays in template/ for the tests.

# The target name of the machine built for: a toolchain file names its own (one of
# cmake/targets.list); a native build takes it from the processor.
if(NOT TESSEL_TARGET)
    if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
        set(TESSEL_TARGET x86_64)
    elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
        set(TESSEL_TARGET aarch64)
    elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^arm")
        set(TESSEL_TARGET armhf)
    else()
        set(TESSEL_TARGET ${CMAKE_SYSTEM_PROCESSOR})
    endif()
endif()

set(TESSEL_TEMPLATES_DIR ${CMAKE_BINARY_DIR}/lib/tessel)
# The template's file name, as the list of targets names it.
if(NOT DEFINED TESSEL_TARGET_${TESSEL_TARGET}_TEMPLATE)
    message(FATAL_ERROR "no target '${TESSEL_TARGET}' in ${TESSEL_TARGET_LIST}")
endif()
set(TESSEL_TEMPLATE_NAME ${TESSEL_TARGET_${TESSEL_TARGET}_TEMPLATE})
set(TESSEL_INSTALLED_TEMPLATE ${TESSEL_TEMPLATES_DIR}/${TESSEL_TARGET}/${TESSEL_TEMPLATE_NAME})

# The fingerprint is written by a small program of the build machine: this build's own, or
# for another machine's template the one that TESSEL_FINGERPRINT_PROGRAM names.
if(NOT TESSEL_READER_ONLY)
    add_executable(tessel-fingerprint ${CMAKE_SOURCE_DIR}/tools/tessel/fingerprint_main.cpp)
    target_link_libraries(tessel-fingerprint PRIVATE tessel_tool)
    set_target_properties(tessel-fingerprint PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
    set(fingerprint_program $<TARGET_FILE:tessel-fingerprint>)
    set(fingerprint_depends tessel-fingerprint)
else()
    set(TESSEL_FINGERPRINT_PROGRAM "" CACHE FILEPATH "tessel-fingerprint of the build machine")
    set(fingerprint_program ${TESSEL_FINGERPRINT_PROGRAM})
    set(fingerprint_depends ${TESSEL_FINGERPRINT_PROGRAM})
endif()

# The template as linked gets its fingerprint too, so that `tessel verify` of the build tree
# knows a book bound from it.
set(TESSEL_LINKED_TEMPLATE ${TESSEL_TEMPLATE_DIR}/tessel-reader-template)
set(template_outputs ${TESSEL_INSTALLED_TEMPLATE})
set(fingerprint_commands)
if(fingerprint_program)
    list(APPEND template_outputs ${TESSEL_INSTALLED_TEMPLATE}.fingerprint
        ${TESSEL_LINKED_TEMPLATE}.fingerprint)
    set(fingerprint_commands
        COMMAND ${fingerprint_program} ${TESSEL_INSTALLED_TEMPLATE}
            ${TESSEL_TARGET} ${PROJECT_VERSION} ${TESSEL_INSTALLED_TEMPLATE}.fingerprint
        COMMAND ${fingerprint_program} $<TARGET_FILE:tessel-reader-template>
            ${TESSEL_TARGET} ${PROJECT_VERSION} ${TESSEL_LINKED_TEMPLATE}.fingerprint)
endif()
# strip writes a Windows program's time stamp anew, from SOURCE_DATE_EPOCH where it is set:
# the stripped template keeps the linked one's, none.
set(strip_environment)
if(WIN32)
    set(strip_environment ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0)
endif()
add_custom_command(
    OUTPUT ${template_outputs}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TESSEL_TEMPLATES_DIR}/${TESSEL_TARGET}
    COMMAND ${strip_environment} ${CMAKE_STRIP} -o ${TESSEL_INSTALLED_TEMPLATE}
            $<TARGET_FILE:tessel-reader-template>
    ${fingerprint_commands}
    DEPENDS tessel-reader-template ${fingerprint_depends}
    VERBATIM)
add_custom_target(tessel-reader-installed ALL DEPENDS ${template_outputs})

# Every template in the build's lib/tessel, this machine's and the others' that
# scripts/build-targets put there.
install(DIRECTORY ${TESSEL_TEMPLATES_DIR} DESTINATION lib USE_SOURCE_PERMISSIONS)
