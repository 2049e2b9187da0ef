# The Windows reader template (x86-64), tessel-reader.exe, built with Debian's
# x86_64-w64-mingw32-g++ (package g++-mingw-w64-x86-64): one static console program that needs
# no DLL beyond Windows' own.
set(TESSEL_CROSS_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/cross-target.cmake)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TESSEL_TARGET windows-x86_64)
set(CMAKE_RC_COMPILER ${TESSEL_CROSS_TRIPLE}-windres)
# The C and C++ runtimes linked in: no DLL of the compiler's beside the book.
set(TESSEL_STATIC_LINK -static CACHE STRING "How the static reader is linked")
