# Debian's hardening for the programs that a Linux or other ELF build
# installs, as a distribution builds its packages: fortified C library
# calls where the build optimizes, and relocations read-only after an
# immediate binding at start. The programs' libraries and the programs
# themselves link `hardening`; the tests are built as they are.
add_library(hardening INTERFACE)
# A level of fortifying that the packager's flags name is theirs, and
# stands.
if(PLATFORM STREQUAL "posix" AND CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
  if(NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE")
    target_compile_options(hardening INTERFACE $<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE>
                                               $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
  endif()
  target_link_options(hardening INTERFACE LINKER:-z,relro LINKER:-z,now)
endif()

# A portable build links the programs statically, static-pie where the
# toolchain can make one, so that their addresses stay random; the
# benchmarks link their start-up yardsticks so too.
if(PLATFORM STREQUAL "posix" AND CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_LINK_OPTIONS -static-pie)
  check_cxx_source_compiles("int main() { return 0; }" HAVE_STATIC_PIE)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  if(HAVE_STATIC_PIE)
    set(static_link -static-pie)
  else()
    set(static_link -static)
  endif()
endif()

# Installs a program, hardened, without the .comment section that names
# the compilers: it serves nothing at run time, and Debian strips it.
function(installed_program target)
  target_link_libraries(${target} PRIVATE hardening)
  if(PORTABLE)
    target_link_options(${target} PRIVATE ${static_link})
  endif()
  install(TARGETS ${target})
  if(CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF" AND CMAKE_OBJCOPY)
    add_custom_command(TARGET ${target} POST_BUILD
                       COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment $<TARGET_FILE:${target}>
                       VERBATIM)
  endif()
endfunction()
