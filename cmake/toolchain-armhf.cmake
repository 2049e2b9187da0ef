# The armhf reader template, built with Debian's arm-linux-gnueabihf-g++ (package g++-arm-linux-gnueabihf).
set(CMAKE_SYSTEM_PROCESSOR arm)
set(TESSEL_TARGET armhf)
set(TESSEL_CROSS_TRIPLE arm-linux-gnueabihf)
include(${CMAKE_CURRENT_LIST_DIR}/cross-target.cmake)
# Debian's armhf C library has no start files for static position-independent programs.
set(TESSEL_STATIC_LINK -static CACHE STRING "How the static reader is linked")
