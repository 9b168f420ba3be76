# Builds grpdist as a 16-bit DOS program: clang's -m16 code runs in real
# mode on a 386 or later, lld links it into one 64 KiB segment by
# dos/program.ld, and objcopy writes the image, MZ header included, as
# GRPDIST.EXE. Nothing of a C library is linked, and each function has a
# section of its own, so that the link keeps only those the program calls.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(DOS16 ON)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES DOS16)

set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_LINKER ld.lld-14)
set(CMAKE_OBJCOPY llvm-objcopy-14)
set(CMAKE_CXX_FLAGS_INIT
    "-m16 -march=i386 -ffreestanding -fno-exceptions -fno-rtti -fno-pic -fno-asynchronous-unwind-tables -fno-unwind-tables -fno-stack-protector -fno-threadsafe-statics -ffunction-sections -fdata-sections")
set(CMAKE_CXX_FLAGS_RELEASE "-Oz -DNDEBUG" CACHE STRING "Small code for a small segment")
set(CMAKE_CXX_LINK_EXECUTABLE
    "<CMAKE_LINKER> -m elf_i386 -static -nostdlib --gc-sections <LINK_FLAGS> <OBJECTS> -o <TARGET> <LINK_LIBRARIES>")
set(CMAKE_EXECUTABLE_SUFFIX .elf)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
