// Reading a file on standard input ahead, in blocks. The solver reads one
// piece of 128 bytes at a time, and whoever started it may read on from
// where it stopped: `{ grpdist; cat; } < file` hands cat the rest. A file
// that can be positioned is read in blocks of 64 KB instead, which saves
// most of the time on large inputs; the solver's reads are served out of
// them, and the file offset is put back where its own reads would have
// left it: before anything is written (standard output may be the same
// open file), before another file takes standard input's place, and
// however the program ends, the signals and the keyboard break that end it
// included. read-ahead.cpp does all of that over the calls of system.h;
// read-ahead-none.cpp stands for a system that never reads ahead (DOS,
// whose one data segment has no room for a block).
#pragma once

#include <cstddef>

namespace grpdist::ahead {

// The size of a block.
constexpr std::size_t block_size = 65536;

// Reads standard input ahead from where its offset stands, where it is a
// file worth it: whether it does. The offset is put back when the program
// exits, if not before.
bool start();

// Serves the solver's read of at most `size` bytes: how many it moved, 0 at
// the end of the input, or a negated error code.
long read(unsigned char* data, std::size_t size);

// Puts the offset back where the solver's reads have brought it, has every
// later read go to the system as the solver asks, and lets through what
// was held off meanwhile: 0, or a negated error code. Where the offset is
// no longer where the reader's own block reads left it, another process
// that shares the open file has moved it since, and it is left to that
// process.
long put_back();

// The same for an event that ends the program, from its handler: nothing
// is reported, and nothing let through, as the program is ending.
void put_back_for_good();

} // namespace grpdist::ahead
