# The reader template for a PC with no operating system: a 32-bit x86 multiboot program built
# freestanding (no C library, no C++ runtime) by this machine's own g++ with -m32 (Debian's
# g++-12-multilib has its 32-bit headers and libgcc), linked by the reader's own linker
# script.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(TESSEL_TARGET pc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_ASM_COMPILER gcc)
set(TESSEL_PC_FLAGS "-m32 -march=i686 -mgeneral-regs-only -ffreestanding -fno-pic -fno-stack-protector")
set(CMAKE_CXX_FLAGS_INIT "${TESSEL_PC_FLAGS} -fno-exceptions -fno-rtti -fno-threadsafe-statics -fno-asynchronous-unwind-tables")
set(CMAKE_ASM_FLAGS_INIT "-m32")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32 -nostdlib -static -no-pie")
# Nothing can be linked without the reader's own start: the compiler checks compile only.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(TESSEL_READER_ONLY ON CACHE BOOL "Build the reader template alone" FORCE)
