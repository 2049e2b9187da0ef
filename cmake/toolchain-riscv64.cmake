# The riscv64 reader template, built with Debian's riscv64-linux-gnu-g++ (package g++-riscv64-linux-gnu).
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(TESSEL_TARGET riscv64)
set(TESSEL_CROSS_TRIPLE riscv64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/cross-target.cmake)
# Debian's riscv64 C library has no start files for static position-independent programs.
set(TESSEL_STATIC_LINK -static CACHE STRING "How the static reader is linked")
