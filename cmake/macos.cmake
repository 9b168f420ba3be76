# Builds both programs and every test program for macOS, to check that they
# compile and link there. Nothing that it builds can run here, and nothing
# is run. The compiler is Zig's clang, which tools/macos-zig installs once
# per machine and names. The preset names the CPU:
#   MACOS_PROCESSOR  x86_64 or arm64, as macOS calls them
set(CMAKE_SYSTEM_NAME Darwin)
set(CMAKE_SYSTEM_PROCESSOR ${MACOS_PROCESSOR})
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MACOS_PROCESSOR)
if(MACOS_PROCESSOR STREQUAL "arm64")
  set(triple aarch64-macos)
else()
  set(triple x86_64-macos)
endif()

execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/../tools/macos-zig
                OUTPUT_VARIABLE zig_home OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "tools/macos-zig could not make the macOS toolchain ready")
endif()
set(CMAKE_CXX_COMPILER ${zig_home}/bin/${triple}-c++)
set(CMAKE_AR ${zig_home}/bin/${triple}-ar)
set(CMAKE_RANLIB ${zig_home}/bin/${triple}-ranlib)
find_program(CMAKE_INSTALL_NAME_TOOL NAMES llvm-install-name-tool-14 llvm-install-name-tool
             REQUIRED)

# What __builtin_cpu_supports reads on x86-64, which Zig does not ship for
# macOS: a stand-in (see tools/macos-zig), for this check alone.
if(triple STREQUAL "x86_64-macos")
  set(CMAKE_EXE_LINKER_FLAGS_INIT ${zig_home}/cpu-model-stand-in.o)
endif()

# Nothing of this machine's own is found for the target: GoogleTest, say,
# is built from Debian's sources instead.
set(CMAKE_FIND_ROOT_PATH ${zig_home}/no-root)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
