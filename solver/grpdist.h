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

// The reader's conversion of a token of `size` bytes, 1 to 32: false for a
// malformed one, which stops a run with error 106.
bool number_of(const unsigned char* token, std::size_t size, std::int32_t& value);

// What the last run() that wrote an answer computed, for explaining it.
// Node g is group g for g from 1 to `groups`, then the start node and the
// end node, as in the overlap graph.
struct Answered {
    int groups = -1; // M, or -1 where the last run wrote no answer
    std::int32_t start = 0;
    std::int32_t end = 0;
    // Whether node `node` holds element `element` (0 to 255).
    bool (*holds)(int node, int element) = nullptr;
    // The least number of edges from node `from` to node `to`, or -1 where
    // none leads there.
    int (*distance)(int from, int to) = nullptr;
};
Answered last_answered();

} // namespace grpdist
