// Through a pipe or a socket each of the solver's 128-byte reads would be a
// system call of its own. Once a few of them have come back whole, a
// writer is keeping the stream full, and the solver is served instead from
// copies of as much as the stream can hold, made without taking a byte off
// it. What has been served is taken off each time half a copy's worth has
// been served, so that the writer can go on meanwhile (taking only at the
// end of each copy has the two processes take turns), and all of it before
// the next copy is waited for (a writer may be waiting for us), before
// anything is written and however the program ends: a reader after us
// finds exactly the bytes that the solver's own reads would have left it.
//
// A piece is as long as a read would have returned then, 128 bytes unless
// the copy ends first: a read of a pipe or a socket returns what is there,
// so the solver sees nothing that its own reads could not have seen. A
// stream that holds only a little at a time, its end and any error go back
// to the solver's own reads, from where it stands, so that every error
// comes where and when it would have.
#include "input-posix.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace grpdist::input {

namespace {

constexpr int whole_reads_first = 8;
constexpr long least_copy = 512;

const Peekable* source = nullptr; // the stream, with what it can do
unsigned char copy[1 << 20];
std::size_t window = 0; // the most that a copy of the stream may hold
std::size_t filled = 0; // bytes in copy
std::size_t at = 0;     // bytes of copy served
int whole_reads = 0;    // plain reads in a row that came back whole
bool prepared = false;  // whether the stream has what copying needs
// Bytes served and not yet taken off the stream, whether the solver is
// served from copies, and whether it never will be again; the signal
// handlers read and write them too.
std::atomic<std::size_t> untaken{0};
std::atomic<bool> copying{false};
std::atomic<bool> given_up{false};
static_assert(std::atomic<std::size_t>::is_always_lock_free);

// Takes what has been served off the stream: 0, or a negated error code.
long take_served() {
    if (untaken.load() == 0) {
        return 0;
    }
    return holding_signals([] {
        for (std::size_t left = untaken.load(); left > 0; untaken.store(left)) {
            const long got = source->take(left);
            if (got <= 0) {
                return got < 0 ? got : -EIO;
            }
            left -= static_cast<std::size_t>(got);
        }
        return 0L;
    });
}

bool leave() {
    given_up = true;
    copying = false;
    const long failed = take_served();
    source->restore();
    if (failed < 0) {
        errno = static_cast<int>(-failed);
        return false;
    }
    return true;
}

long plain_piece(unsigned char* data, std::size_t size) {
    const long got = plain_read(data, size);
    whole_reads = got == static_cast<long>(size) ? whole_reads + 1 : 0;
    if (whole_reads >= whole_reads_first && !given_up) {
        // Once: a stream that holds little for a while comes back here.
        if (!prepared) {
            window = std::min(source->prepare(), sizeof copy);
            if (window == 0) {
                given_up = true;
                return got;
            }
            prepared = true;
        }
        reading_ahead();
        copying = true;
    }
    return got;
}

long read(unsigned char* data, std::size_t size) {
    if (!copying) {
        return plain_piece(data, size);
    }
    if (untaken.load(std::memory_order_relaxed) >= window / 2 || at == filled) {
        if (const long failed = take_served(); failed < 0) {
            return failed;
        }
    }
    if (at == filled) {
        const long got = source->peek(copy, window);
        if (got < least_copy) {
            // Too little to gain from, the end of the input, or an error
            // (which stops the copying for good): the solver's own read.
            copying = false;
            given_up = given_up || got < 0;
            whole_reads = 0;
            filled = at = 0;
            return plain_piece(data, size);
        }
        filled = static_cast<std::size_t>(got);
        at = 0;
    }
    const std::size_t piece = std::min(size, filled - at);
    std::memcpy(data, copy + at, piece);
    at += piece;
    // Only a signal handler reads it besides, on this thread.
    untaken.store(untaken.load(std::memory_order_relaxed) + piece, std::memory_order_relaxed);
    return static_cast<long>(piece);
}

} // namespace

Reader peeking(const Peekable& stream) {
    source = &stream;
    return {read, leave};
}

} // namespace grpdist::input
