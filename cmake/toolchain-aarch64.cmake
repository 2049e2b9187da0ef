# The aarch64 reader template, built with Debian's aarch64-linux-gnu-g++ (package g++-aarch64-linux-gnu).
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(TESSEL_TARGET aarch64)
set(TESSEL_CROSS_TRIPLE aarch64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/cross-target.cmake)
