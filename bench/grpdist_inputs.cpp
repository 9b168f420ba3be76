// Writes the benchmarks' inputs named on its command line into DIR, each
// under its own name, for bench/grpdist-instructions.
// Usage: grpdist_inputs DIR NAME...
#include "inputs.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 3) {
        (void)std::fputs("usage: grpdist_inputs DIR NAME...\n", stderr);
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        if (!bench::write_input(argv[i], std::filesystem::path(argv[1]) / argv[i])) {
            (void)std::fprintf(stderr, "grpdist_inputs: cannot write %s\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
