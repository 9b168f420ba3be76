// Reading a file on standard input in blocks. The solver reads one piece of
// 128 bytes at a time, and whoever started it may read on from where it
// stopped: `{ grpdist; cat; } < file` hands cat the rest. A file that can be
// positioned is read in blocks of 64 KB instead, which saves most of the
// time on large inputs; the solver's reads are served out of them, and the
// file offset is put back where its own reads would have left it: before
// anything is written (standard output may be the same open file) and
// however the program ends. The reader does all of that itself, over the
// three calls on the file that a system's console gives it; the console
// calls leave() before every write, and leave_for_good() where a signal or
// an event ends the program. Every state that those two read is kept so
// that they may come at any moment, a signal handler's included.
#pragma once

#include <cstddef>
#include <cstdint>

namespace grpdist::blocks {

// The system's calls on the file that standard input is.
struct File {
    // One read: how many bytes it moved, 0 at the end of the file, or a
    // negated error code.
    long (*read)(unsigned char* data, std::size_t size);
    // Where the file offset stands, or a negative value where the system
    // cannot say.
    std::int64_t (*offset)();
    // Sets the file offset: 0, or a negated error code.
    long (*seek)(std::int64_t to);
};

// The size of a block.
constexpr std::size_t block_size = 65536;

// Reads standard input in blocks through `calls` from where its offset
// stands; false, and nothing changed, where the offset cannot be had. The
// offset is put back when the program exits, if not before.
bool start(const File& calls);

// Serves the solver's read of at most `size` bytes, as the console's read
// (the context is not used): how many it moved, 0 at the end of the input,
// or a negated error code.
long read(void* context, unsigned char* data, std::size_t size);

// Puts the offset back where the solver's reads have brought it, and has
// every later read go to the system as the solver asks: 0, or a negated
// error code. Where the offset is no longer where the reader's own block
// reads left it, another process that shares the open file has moved it
// since, and it is left to that process.
long leave();

// The same for a signal or an event that ends the program: nothing is
// reported.
void leave_for_good();

// Undoes leave_for_good() for a handler that finds the program going on
// after all, as a signal whose default is to go on lets it: the offset
// goes back where it stood, and reading ahead goes on.
void resume();

} // namespace grpdist::blocks
