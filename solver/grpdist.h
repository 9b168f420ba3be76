// The group-distance solver: reads one instance of groups of elements and a
// start and an end value, and answers with the least number of moves between
// overlapping groups that leads from the start to the end.
#pragma once

#include <cstddef>
#include <cstdint>

namespace grpdist {

// Where the solver reads its input and writes its output: the process's
// standard input and output, or whatever a test or a fuzzer puts in their
// place. Each transfer moves at most `size` bytes and returns how many it
// moved or a negated system error code. A read of 0 bytes is the end of
// input; a write of 0 bytes is taken for a failure.
struct Console {
    long (*read)(void* context, unsigned char* data, std::size_t size);
    long (*write)(void* context, const unsigned char* data, std::size_t size);
    void* context;
    // A character device has its output written at every line end.
    bool output_is_device;
};

struct Kernels;

// Runs the whole program on `console` with the fastest kernels that this CPU
// can run, and returns its exit status. It never ends the process itself,
// and it may be run again.
int run(const Console& console);

// The same with the kernels given, one of kernel_tables(): every table must
// give the same outcome.
int run(const Console& console, const Kernels& kernels);

} // namespace grpdist
