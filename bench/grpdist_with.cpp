// grpdist with the kernel table named on its command line in place of the
// one it would pick, for measuring each table in one build: a table that
// this CPU cannot run is refused.
// Usage: grpdist_with plain|sse2|avx2 < INSTANCE
#include "console.h"
#include "kernels.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc == 2) {
        for (const grpdist::Kernels& kernels : grpdist::kernel_tables()) {
            if (std::strcmp(argv[1], kernels.name) == 0) {
                return grpdist::run(grpdist::system_console(), kernels);
            }
        }
    }
    (void)std::fputs("usage: grpdist_with TABLE < INSTANCE, with a table that this CPU can run\n",
                     stderr);
    return 2;
}
