// A regular file that can be positioned is read in blocks of 64 KB, which
// saves most of the time on large inputs; the solver's reads are served
// out of them, and the file offset is put back where its own reads would
// have left it.
#include "input-posix.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace grpdist::input {

namespace {

struct Blocks {
    unsigned char data[65536]{};
    std::size_t filled = 0; // bytes in data
    std::size_t served = 0; // bytes of data handed to the solver
    // Where the solver's reads have brought the file, where the file offset
    // stands after the last block read, and whether putting the offset back
    // is still to be done. The signal handlers read all three.
    std::atomic<off_t> position;
    std::atomic<off_t> offset;
    std::atomic<bool> ahead;
};
Blocks blocks;
static_assert(std::atomic<off_t>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

// Sets the file offset to where the solver's reads have brought it. Where
// the offset is no longer where the last block read left it, another
// process sharing the open file has moved it since, and it is left to that
// process.
bool put_offset_back() {
    if (!blocks.ahead) {
        return true;
    }
    if (lseek(STDIN_FILENO, 0, SEEK_CUR) != blocks.offset.load()) {
        return true;
    }
    return lseek(STDIN_FILENO, blocks.position.load(), SEEK_SET) >= 0;
}

bool leave() {
    const bool put = put_offset_back();
    blocks.ahead = false;
    return put;
}

// Takes the next block, returning its size, 0 at the end of the file, or a
// negated error code.
long next_block() {
    return holding_signals([] {
        const long got = until_done(STDIN_FILENO, POLLIN, [] {
            return ::read(STDIN_FILENO, blocks.data, sizeof blocks.data);
        });
        if (got < 0) {
            return got;
        }
        blocks.offset.store(blocks.offset.load() + got);
        blocks.filled = static_cast<std::size_t>(got);
        blocks.served = 0;
        return got;
    });
}

long read(unsigned char* data, std::size_t size) {
    if (!blocks.ahead) {
        return plain_read(data, size);
    }
    // A piece is whole unless the file ends, as a read of a regular file
    // gives it.
    std::size_t moved = 0;
    while (moved < size) {
        if (blocks.served == blocks.filled) {
            const long got = next_block();
            if (got == 0) {
                break;
            }
            if (got < 0) {
                // A block that cannot be read may hold a bad part that the
                // solver never comes to: from here on the solver's own
                // reads go to the system, from where it stands, so that
                // they fail exactly where and when they would have.
                if (!leave()) {
                    return -errno;
                }
                if (moved > 0) {
                    return static_cast<long>(moved);
                }
                return plain_read(data, size);
            }
        }
        const std::size_t piece = std::min(size - moved, blocks.filled - blocks.served);
        std::memcpy(data + moved, blocks.data + blocks.served, piece);
        blocks.served += piece;
        moved += piece;
        // Only a signal handler reads it besides, on this thread.
        blocks.position.store(blocks.position.load(std::memory_order_relaxed) +
                                  static_cast<off_t>(piece),
                              std::memory_order_relaxed);
    }
    return static_cast<long>(moved);
}

} // namespace

bool file(Reader& reader, const struct stat& st) {
    if (!S_ISREG(st.st_mode)) {
        return false;
    }
    const off_t start = lseek(STDIN_FILENO, 0, SEEK_CUR);
    if (start < 0) {
        return false;
    }
    blocks.position.store(start);
    blocks.offset.store(start);
    blocks.ahead = true;
    reader = {read, leave};
    reading_ahead();
    return true;
}

} // namespace grpdist::input
