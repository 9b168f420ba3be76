// A console in memory for grpdist: input served in chunks of a chosen size,
// standard output and standard error collected, and failures on demand.
#pragma once

#include "grpdist.h"
#include "kernels.h"

#include <algorithm>
#include <string>

namespace testing_support {

struct Solved {
    int status;
    std::string output;
    std::string errors = {};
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
    std::string errors;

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

    static long write(void* context, int stream, const unsigned char* data, std::size_t size) {
        auto& c = *static_cast<MemoryConsole*>(context);
        if (c.write_fails) {
            c.write_fails = false;
            return -c.write_error;
        }
        std::size_t count = std::min(size, c.most_written);
        (stream == grpdist::standard_error ? c.errors : c.output)
            .append(reinterpret_cast<const char*>(data), count);
        return static_cast<long>(count);
    }

    [[nodiscard]] grpdist::Console console() { return {read, write, this, device, "\n"}; }

    // Runs `program` (grpdist::run by default) on the console from the start
    // of its input.
    template <typename Program> Solved play(Program program) {
        at = 0;
        output.clear();
        errors.clear();
        const int status = program(console());
        return {status, output, errors};
    }

    // With the kernels given, or else with those that grpdist picks.
    Solved solve(const grpdist::Kernels* kernels = nullptr) {
        return play([kernels](const grpdist::Console& console) {
            return kernels == nullptr ? grpdist::run(console) : grpdist::run(console, *kernels);
        });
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
