# The project's warnings, for its own targets only: the libraries hand them
# on to what links them, and the rest link them themselves.
add_library(warnings INTERFACE)
target_compile_options(warnings INTERFACE -Wall -Wextra -Wpedantic -Werror -Wshadow -Wconversion
                       -Wsign-conversion -Wold-style-cast -Wcast-qual -Wformat=2 -Wundef
                       -Wnon-virtual-dtor)
# GCC 12 warns of overlapping copies inside std::string concatenation at -O3,
# which is its own false alarm (GCC bug 105329).
target_compile_options(warnings INTERFACE $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
