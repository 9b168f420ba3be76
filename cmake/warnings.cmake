# The project's warnings, for its own targets only: the libraries hand them
# on to what links them, and the rest link them themselves. They stop the
# build only where WARNINGS_AS_ERRORS asks, as the presets and CI do: a
# distribution's build with a newer compiler warns and goes on.
option(WARNINGS_AS_ERRORS "Stop the build at any warning in the project's own code" OFF)
add_library(warnings INTERFACE)
target_compile_options(warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                       -Wsign-conversion -Wold-style-cast -Wcast-qual -Wformat=2 -Wundef
                       -Wnon-virtual-dtor $<$<BOOL:${WARNINGS_AS_ERRORS}>:-Werror>)
# GCC 12 warns of overlapping copies inside std::string concatenation at -O3,
# which is its own false alarm (GCC bug 105329).
target_compile_options(warnings INTERFACE $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
