#include "blocks.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

namespace grpdist::blocks {

namespace {

File system{};

unsigned char block[65536];
std::size_t filled = 0; // bytes in block
std::size_t served = 0; // bytes of block handed to the solver

// Where the solver's reads have brought the file, and whether putting the
// offset back is still to be done: the ending hook reads both, the first
// without the hold, so neither may tear. Where the last block read left
// the offset is only touched with the hold.
std::atomic<std::int64_t> position{0};
std::atomic<bool> ahead{false};
std::int64_t offset = 0;
static_assert(std::atomic<std::int64_t>::is_always_lock_free &&
              std::atomic<bool>::is_always_lock_free);

// Setting up the hook costs more system calls than a file of one block
// takes to read. So the first block read keeps the hold: where the file
// ends within that block, whatever would end the program waits until the
// offset is put back, a wait no longer than the one block's work; where it
// goes on, the hook is set up and the hold given back.
bool hooked = false;
bool kept = false; // whether the hold is kept from a block read

bool at_exit_set = false; // whether leave() runs at exit

// Takes the next block: its size, 0 at the end of the file, or a negated
// error code.
long next_block() {
    if (!kept) {
        system.hold();
    }
    const long got = system.read(block, sizeof block);
    if (got > 0) {
        offset += got;
        filled = static_cast<std::size_t>(got);
        served = 0;
    }
    if (!hooked && got == static_cast<long>(sizeof block)) {
        system.hook();
        hooked = true;
    }
    kept = !hooked;
    if (!kept) {
        system.release();
    }
    return got;
}

// leave(), with the hold.
long put_back() {
    if (!ahead) {
        return 0;
    }
    ahead = false;
    if (system.offset() != offset) {
        return 0;
    }
    return system.seek(position);
}

} // namespace

bool start(const File& file) {
    const std::int64_t at = file.offset();
    if (at < 0) {
        return false;
    }
    system = file;
    position = at;
    offset = at;
    filled = served = 0;
    hooked = kept = false;
    ahead = true;
    // Every end of the program but those that the hook sees, a keyboard
    // break among them, returns from main.
    if (!at_exit_set) {
        at_exit_set = std::atexit([] { (void)leave(); }) == 0;
    }
    return true;
}

long read(void* /*context*/, unsigned char* data, std::size_t size) {
    if (!ahead) {
        return system.read(data, size);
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
                if (const long failed = leave(); failed != 0) {
                    return failed;
                }
                return moved > 0 ? static_cast<long>(moved) : system.read(data, size);
            }
        }
        const std::size_t piece = std::min(size - moved, filled - served);
        std::memcpy(data + moved, block + served, piece);
        served += piece;
        moved += piece;
        // Only the hook reads it besides.
        position.store(position.load(std::memory_order_relaxed) + static_cast<std::int64_t>(piece),
                       std::memory_order_relaxed);
    }
    return static_cast<long>(moved);
}

long leave() {
    // Once it is done, not even the hold is taken: a hook that ends the
    // program may keep it for good.
    if (!ahead) {
        return 0;
    }
    if (!kept) {
        system.hold();
    }
    const long failed = put_back();
    kept = false;
    system.release();
    return failed;
}

// Whether leave_for_good() found the file read ahead.
bool was_ahead = false;

void leave_for_good() {
    was_ahead = ahead;
    if (!was_ahead) {
        return;
    }
    // On a thread of its own it waits here for a hold that the program
    // keeps; a signal handler never runs while one is kept.
    system.hold();
    (void)put_back();
}

void resume() {
    if (!was_ahead) {
        return;
    }
    // Where another reader had moved the offset, it was left alone, and is
    // so still.
    if (system.offset() == position) {
        (void)system.seek(offset);
    }
    ahead = true;
    system.release();
}

} // namespace grpdist::blocks
