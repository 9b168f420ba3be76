// Writes the input of every case of the shared table into a folder, one
// file each, as seeds for the fuzzer; fuzz/corpus holds only what the
// fuzzer found beyond them.
// Usage: fuzz_seeds CASES DIR
#include "cases.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        (void)std::fputs("usage: fuzz_seeds CASES DIR\n", stderr);
        return 2;
    }
    const std::filesystem::path dir = argv[2];
    std::filesystem::create_directories(dir);
    int count = 0;
    for (const auto& c : cases::load(argv[1])) {
        std::ofstream(dir / ("line-" + std::to_string(c.line)), std::ios::binary) << c.input;
        ++count;
    }
    return count > 0 ? 0 : 1;
}
