// A console over memory: its input is bytes at hand, served in reads of
// at most `chunk` bytes, and what is written on standard output and
// standard error is kept in buffers of the caller's. --make writes its
// drafts to one and reads them back as a file is read; the tests, the
// fuzzer and the benchmarks run grpdist on them, with the failures they
// ask for.
#pragma once

#include "grpdist.h"

#include <cstddef>

namespace grpdist {

// Where the bytes of one stream are kept: `room` bytes at `data`, of which
// `size` are written. A write past the room is taken whole, and what did
// not fit is counted in `lost`; without a buffer, everything is.
struct Kept {
    unsigned char* data = nullptr;
    std::size_t room = 0;
    std::size_t size = 0;
    std::size_t lost = 0;
};

struct Memory {
    const unsigned char* input = nullptr;
    std::size_t input_size = 0;
    std::size_t at = 0;                               // the next byte to be read
    std::size_t chunk = static_cast<std::size_t>(-1); // the most bytes one read moves
    long read_error = 0; // the system's code that a read fails with once the input is over

    Kept output;
    Kept errors;
    std::size_t most_written = static_cast<std::size_t>(-1); // the most bytes one write takes
    bool write_fails = false; // whether the next write fails, with `write_error` (or 0)
    long write_error = 0;
    bool device = false; // whether standard output stands for a character device

    // The console over all of this; it reads and writes this object.
    Console console();

    // Reads from the start of the input again, with nothing kept.
    void rewind() {
        at = 0;
        output.size = output.lost = 0;
        errors.size = errors.lost = 0;
    }
};

} // namespace grpdist
