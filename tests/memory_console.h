// A console in memory for grpdist: input served in chunks of a chosen size,
// output collected, and failures on demand.
#pragma once

#include "grpdist.h"
#include "kernels.h"

#include <algorithm>
#include <string>

namespace testing_support {

struct Solved {
    int status;
    std::string output;
};

struct MemoryConsole {
    std::string input;
    std::size_t chunk = 1 << 20; // the most bytes one read delivers
    bool device = false;
    long read_error = 0;                // a system code that reading fails with at the end of input
    bool write_fails = false;           // whether the first write fails
    long write_error = 0;               // what it returns then, negated: a system code, or 0
    std::size_t most_written = 1 << 20; // the most bytes one write takes
    std::size_t at = 0;
    std::string output;

    static long read(void* context, unsigned char* data, std::size_t size) {
        auto& c = *static_cast<MemoryConsole*>(context);
        std::size_t count = std::min({size, c.chunk, c.input.size() - c.at});
        if (count == 0 && c.read_error != 0) {
            return -c.read_error;
        }
        std::copy_n(c.input.begin() + static_cast<std::ptrdiff_t>(c.at), count, data);
        c.at += count;
        return static_cast<long>(count);
    }

    static long write(void* context, const unsigned char* data, std::size_t size) {
        auto& c = *static_cast<MemoryConsole*>(context);
        if (c.write_fails) {
            c.write_fails = false;
            return -c.write_error;
        }
        std::size_t count = std::min(size, c.most_written);
        c.output.append(reinterpret_cast<const char*>(data), count);
        return static_cast<long>(count);
    }

    // With the kernels given, or else with those that grpdist picks.
    Solved solve(const grpdist::Kernels* kernels = nullptr) {
        at = 0;
        output.clear();
        const grpdist::Console console{read, write, this, device};
        int status = kernels == nullptr ? grpdist::run(console) : grpdist::run(console, *kernels);
        return {status, output};
    }
};

inline Solved solve(const std::string& input, std::size_t chunk = 1 << 20,
                    const grpdist::Kernels* kernels = nullptr) {
    MemoryConsole console;
    console.input = input;
    console.chunk = chunk;
    return console.solve(kernels);
}

} // namespace testing_support
