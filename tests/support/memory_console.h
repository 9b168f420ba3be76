// grpdist's console in memory (memory-console.h), as the tests take it: input
// from a string, served in chunks of a chosen size, standard output and
// standard error collected into strings, and failures on demand.
#pragma once

#include "grpdist.h"
#include "kernels.h"
#include "memory-console.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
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

    // Runs `program` (grpdist::run by default) on the console from the start
    // of its input. Everything written is kept, up to 8 MB a stream, in
    // buffers that every play takes in turn.
    template <typename Program> Solved play(Program program) {
        constexpr std::size_t room = std::size_t{8} << 20U;
        static const std::unique_ptr<unsigned char[]> out_(new unsigned char[room]);
        static const std::unique_ptr<unsigned char[]> err_(new unsigned char[room]);
        grpdist::Memory m;
        m.input = reinterpret_cast<const unsigned char*>(input.data());
        m.input_size = input.size();
        m.chunk = chunk;
        m.read_error = read_error;
        m.output = {out_.get(), room};
        m.errors = {err_.get(), room};
        m.most_written = most_written;
        m.write_fails = write_fails;
        m.write_error = write_error;
        m.device = device;
        const int status = program(m.console());
        if (m.output.lost + m.errors.lost != 0) {
            (void)std::fputs("more was written on a memory console than it keeps\n", stderr);
            std::abort();
        }
        return {status, std::string(reinterpret_cast<const char*>(out_.get()), m.output.size),
                std::string(reinterpret_cast<const char*>(err_.get()), m.errors.size)};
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
