// The group-distance solver: reads one instance of groups of elements and a
// start and an end value (format.h), and answers with the least number of
// moves between overlapping groups that leads from the start to the end.
#pragma once

#include "format.h"

#include <cstddef>
#include <cstdint>

namespace grpdist {

using format::Instance;

// Standard output and standard error, as a console numbers them.
constexpr int standard_output = 1;
constexpr int standard_error = 2;

// Where the solver reads its input and writes its output: the process's
// standard streams, or whatever a test or a fuzzer puts in their place. A
// read moves at most `size` bytes and returns how many it moved or a
// negated system error code; a read of 0 bytes is the end of input. A
// write likewise, to standard output or standard error; write_all() below
// is how every byte is written through it.
struct Console {
    long (*read)(void* context, unsigned char* data, std::size_t size);
    long (*write)(void* context, int stream, const unsigned char* data, std::size_t size);
    void* context;
    // A character device has its output written at every line end.
    bool output_is_device;
    // How the system ends a line of text; an answer line ends with CR LF
    // everywhere.
    const char* line_end;
};

// Writes `size` bytes on `stream` through `console`, completing short
// writes: 0, or the system's error code. A write that moves nothing and
// reports nothing is an I/O error, EIO (5), as retrying it could loop for
// ever. The first write that fails in the process is kept: failed_write()
// gives its code, or 0 while every write has gone through.
long write_all(const Console& console, int stream, const void* data, std::size_t size);
long failed_write();

struct Kernels;

// Runs the whole program on `console` with the fastest kernels that this CPU
// can run, and returns its exit status. It never ends the process itself,
// and it may be run again.
int run(const Console& console);

// The same with the kernels given, one of kernel_tables(): every table must
// give the same outcome.
int run(const Console& console, const Kernels& kernels);

// The two ends of a run, for a reader of its own that has walked the
// instance as a run walks it (format::walk): the answer line that a run
// writes for the instance `read`, or the error line for the run-time
// error `code` in the statement `stop`. Each returns the exit status.
int answer_line(const Console& console, const Instance& read);
int error_line(const Console& console, format::Stop stop, std::int32_t code);

// What answer() computed for an instance: the answer that a run prints,
// and the distances of the overlap graph behind it. Node g is group g for
// g from 1 to `groups`, then the start node and the end node.
struct Answered {
    std::int32_t moves = 0;
    int groups = 0; // M
    std::int32_t start = 0;
    std::int32_t end = 0;
    // The least number of edges from node `from` to node `to`, or -1 where
    // none leads there.
    [[nodiscard]] int distance(int from, int to) const {
        const std::uint8_t d = steps[from - 1][to - 1];
        return d == no_way ? -1 : static_cast<int>(d);
    }

    static constexpr std::uint8_t no_way = 255;
    std::uint8_t steps[format::most_groups + 2][format::most_groups + 2] = {};
};

// The answer that a run prints for the instance `read`, computed as a run
// computes it, with the fastest kernels that this CPU can run, and the
// distances behind it.
Answered answer(const Instance& read);

} // namespace grpdist
