#include "read-ahead.h"

#include "system.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace grpdist::ahead {

namespace {

unsigned char block[block_size];
std::size_t filled = 0; // bytes in block
std::size_t served = 0; // bytes of block handed to the solver

// What put_back_for_good() reads, which may come between any two steps of the
// reader, in a signal handler or on a thread of its own: each is atomic,
// and each step leaves them telling the truth.
//
// Whether the file is read ahead, so that its offset is still to be put
// back.
std::atomic<bool> ahead{false};
// Where the solver's reads have brought the file: where it goes back to.
std::atomic<std::int64_t> served_to{0};
// Where the last block read left the file offset.
std::atomic<std::int64_t> block_end{0};
// Whether a block read is under way: the offset may then stand anywhere
// from block_end to a block further on.
std::atomic<bool> reading{false};
static_assert(std::atomic<std::int64_t>::is_always_lock_free &&
              std::atomic<bool>::is_always_lock_free);

bool at_exit_set = false; // whether put_back() runs at exit

// Where put_back_for_good() found the offset, and whether it put it back.
std::int64_t found_at = 0;
bool put_back_by_handler = false;

// Takes the next block: its size, 0 at the end of the file, or a negated
// error code.
long next_block() {
    reading = true;
    const long got = system::read_block(block, sizeof block);
    if (got > 0) {
        block_end = block_end + got;
        filled = static_cast<std::size_t>(got);
        served = 0;
    }
    reading = false;
    return got;
}

// Whether the offset at `now` is where the reader's own reads have left it.
bool left_by_us(std::int64_t now) {
    const std::int64_t end = block_end;
    return reading ? now >= end && now <= end + static_cast<std::int64_t>(sizeof block)
                   : now == end;
}

// Undoes put_back_for_good() for a handler that finds the program going on
// after all, as a signal whose default is to go on lets it: the offset goes
// back where it stood, and reading ahead goes on. Where another reader had
// moved the offset, it was left alone, and is so still.
void resume() {
    if (put_back_by_handler && system::offset() == served_to) {
        (void)system::seek(found_at);
    }
    put_back_by_handler = false;
}

} // namespace

bool start() {
    const std::int64_t size = system::file_size();
    if (size < 0) {
        return false;
    }
    system::guard_reading(size > static_cast<std::int64_t>(block_size), put_back_for_good, resume);
    const std::int64_t at = system::offset();
    if (at < 0) {
        system::let_through();
        return false;
    }
    served_to = at;
    block_end = at;
    filled = served = 0;
    ahead = true;
    // Every end of the program but those that the system's handlers see, a
    // keyboard break among them, returns from main.
    if (!at_exit_set) {
        at_exit_set = std::atexit([] { (void)put_back(); }) == 0;
    }
    return true;
}

long read(unsigned char* data, std::size_t size) {
    if (!ahead) {
        return system::read(data, size);
    }
    // A piece is whole unless the file ends, as a read of a file gives it.
    std::size_t moved = 0;
    while (moved < size) {
        if (served == filled) {
            const long got = next_block();
            if (got == 0) {
                break;
            }
            if (got < 0) {
                // A block that cannot be read may hold a bad part that the
                // solver never comes to: from here on its own reads go to
                // the system, from where it stands, so that they fail
                // exactly where and when they would have.
                if (const long failed = put_back(); failed != 0) {
                    return failed;
                }
                return moved > 0 ? static_cast<long>(moved) : system::read(data, size);
            }
        }
        const std::size_t part = std::min(size - moved, filled - served);
        std::memcpy(data + moved, block + served, part);
        served += part;
        moved += part;
        served_to.store(served_to.load(std::memory_order_relaxed) + static_cast<std::int64_t>(part),
                        std::memory_order_relaxed);
    }
    return static_cast<long>(moved);
}

void put_back_for_good() {
    put_back_by_handler = false;
    if (!ahead) {
        return;
    }
    found_at = system::offset();
    if (left_by_us(found_at)) {
        put_back_by_handler = system::seek(served_to) == 0;
    }
}

long put_back() {
    long failed = 0;
    if (ahead) {
        // The offset goes back before the reader says it has, so that a
        // handler that comes in between finds it put back or puts it back
        // itself. Where the solver has taken every byte read, as when a
        // file ends with its instance, it is back already.
        if (served_to != block_end && left_by_us(system::offset())) {
            failed = system::seek(served_to);
        }
        ahead = false;
    }
    system::let_through();
    return failed;
}

} // namespace grpdist::ahead
