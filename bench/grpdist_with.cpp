// grpdist with the kernel table named on its command line in place of the
// one it would pick, for measuring each table in one build: a table that
// this CPU cannot run is refused. `grpdist_with which` prints the name of
// the table that grpdist picks on this CPU.
// Usage: grpdist_with plain|sse2|avx2 < INSTANCE, or grpdist_with which
#include "kernels.h"
#include "streams.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "which") == 0) {
        // The program takes the last table, the fastest this CPU can run.
        std::printf("%s\n", grpdist::fastest_kernels().name);
        return 0;
    }
    if (argc == 2) {
        for (const grpdist::Kernels& kernels : grpdist::kernel_tables()) {
            if (std::strcmp(argv[1], kernels.name) == 0) {
                return grpdist::run(grpdist::streams::console(), kernels);
            }
        }
    }
    (void)std::fputs("usage: grpdist_with TABLE < INSTANCE, with a table that this CPU can run;"
                     " or grpdist_with which\n",
                     stderr);
    return 2;
}
