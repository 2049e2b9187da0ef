# Shared part of the cross toolchain files: Debian's cross compiler for TESSEL_CROSS_TRIPLE,
# its own C library and headers under /usr/TRIPLE, and the libraries of that machine only.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${TESSEL_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${TESSEL_CROSS_TRIPLE}-g++)
set(CMAKE_STRIP ${TESSEL_CROSS_TRIPLE}-strip CACHE FILEPATH "strip of the target machine")

set(CMAKE_FIND_ROOT_PATH /usr/${TESSEL_CROSS_TRIPLE} /usr/lib/${TESSEL_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config answers for the target machine's libraries, never the build machine's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${TESSEL_CROSS_TRIPLE}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# Only the reader is built for another machine: the tool and the tests run where they are built.
set(TESSEL_READER_ONLY ON CACHE BOOL "Build the reader template alone" FORCE)
