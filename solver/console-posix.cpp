#include "console.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace grpdist {

namespace {

// A descriptor left in non-blocking mode by whoever started us is waited on
// rather than reported as an error.
bool wait_for(int fd, short events) {
    pollfd p{fd, events, 0};
    return poll(&p, 1, -1) >= 0 || errno == EINTR;
}

// One read of standard input as the solver asks for it: the bytes moved, or
// a negated error code.
long plain_read(unsigned char* data, std::size_t size) {
    for (;;) {
        ssize_t got = read(STDIN_FILENO, data, size);
        if (got >= 0) {
            return got;
        }
        if (errno == EAGAIN && wait_for(STDIN_FILENO, POLLIN)) {
            continue;
        }
        if (errno != EINTR) {
            return -errno;
        }
    }
}

// The solver reads 128 bytes at a time, and a caller may see how far it
// read: `{ grpdist; cat; } < file` hands cat the rest. From a regular file
// that can be positioned, this console reads large blocks instead, which
// saves most of the time on large inputs, serves the solver's reads out of
// them, and puts the file offset back at the end where the solver's own
// reads would have left it, however the program ends. Anywhere else (pipes,
// terminals, sockets) every read goes to the system as the solver asks.
struct Blocks {
    unsigned char data[65536]{};
    std::size_t filled = 0; // bytes in data
    std::size_t served = 0; // bytes of data handed to the solver
    // Where the solver's reads have brought the file, and whether the file
    // offset is past it; the keyboard break's handler reads both.
    std::atomic<off_t> position;
    std::atomic<bool> ahead;
};
Blocks blocks;
static_assert(std::atomic<off_t>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

// Sets the file offset to where the solver's reads have brought it. It is
// safe in a signal handler.
void put_offset_back() {
    if (blocks.ahead) {
        (void)lseek(STDIN_FILENO, blocks.position.load(std::memory_order_relaxed), SEEK_SET);
    }
}

// Takes the next block, returning its size, 0 at the end of the file, or a
// negated error code.
long next_block() {
    for (;;) {
        ssize_t got = read(STDIN_FILENO, blocks.data, sizeof blocks.data);
        if (got >= 0) {
            blocks.filled = static_cast<std::size_t>(got);
            blocks.served = 0;
            blocks.ahead = got > 0;
            return got;
        }
        if (errno != EINTR) {
            return -errno;
        }
    }
}

bool from_blocks = false;

long read_input(void* /*context*/, unsigned char* data, std::size_t size) {
    if (!from_blocks) {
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
                from_blocks = false;
                blocks.ahead = false;
                if (lseek(STDIN_FILENO, blocks.position.load(), SEEK_SET) < 0) {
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
        blocks.position.store(blocks.position.load(std::memory_order_relaxed) +
                                  static_cast<off_t>(piece),
                              std::memory_order_relaxed);
    }
    return static_cast<long>(moved);
}

long write_output(void* /*context*/, const unsigned char* data, std::size_t size) {
    for (;;) {
        ssize_t wrote = write(STDOUT_FILENO, data, size);
        if (wrote >= 0) {
            return wrote;
        }
        if (errno == EAGAIN && wait_for(STDOUT_FILENO, POLLOUT)) {
            continue;
        }
        if (errno != EINTR) {
            return -errno;
        }
    }
}

void keyboard_break(int /*signal*/) {
    put_offset_back();
    _exit(255);
}

// Reads standard input in blocks where it is a regular file that can be
// positioned.
void choose_reads() {
    struct stat st {};
    if (fstat(STDIN_FILENO, &st) != 0 || !S_ISREG(st.st_mode)) {
        return;
    }
    const off_t start = lseek(STDIN_FILENO, 0, SEEK_CUR);
    if (start < 0) {
        return;
    }
    blocks.position.store(start);
    from_blocks = true;
    // Every end of the program but a keyboard break returns from main.
    (void)std::atexit(put_offset_back);
}

} // namespace

Console system_console() {
    // A reader that went away and a limit on the size of files are failed
    // writes like any other, reported with their error codes rather than
    // ending the process silently.
    (void)std::signal(SIGPIPE, SIG_IGN);
    (void)std::signal(SIGXFSZ, SIG_IGN);
    choose_reads();
    // Whoever started us with the keyboard break ignored (nohup, a
    // background job) meant it to stay ignored.
    struct sigaction was {};
    if (sigaction(SIGINT, nullptr, &was) == 0 && was.sa_handler != SIG_IGN) {
        struct sigaction on_break {};
        on_break.sa_handler = keyboard_break;
        sigemptyset(&on_break.sa_mask);
        sigaction(SIGINT, &on_break, nullptr);
    }

    struct stat st {};
    bool device = fstat(STDOUT_FILENO, &st) == 0 && S_ISCHR(st.st_mode);
    return Console{read_input, write_output, nullptr, device};
}

} // namespace grpdist
