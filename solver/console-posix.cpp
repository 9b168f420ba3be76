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
// them, and puts the file offset back where the solver's own reads would
// have left it before anything is written (standard output may be the same
// open file) and however the program ends, a signal that may be caught
// included. Anywhere else (pipes, terminals, sockets) every read goes to
// the system as the solver asks.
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

// The signals whose handlers put the offset back: they are held off while a
// block is read, so that `offset` is right whenever one runs.
sigset_t caught;

// Sets the file offset to where the solver's reads have brought it. Where
// the offset is no longer where the last block read left it, another
// process sharing the open file has moved it since, and it is left to that
// process. It is safe in a signal handler. Returns false where the offset
// could not be set.
bool put_offset_back() {
    if (!blocks.ahead) {
        return true;
    }
    if (lseek(STDIN_FILENO, 0, SEEK_CUR) != blocks.offset.load()) {
        return true;
    }
    return lseek(STDIN_FILENO, blocks.position.load(), SEEK_SET) >= 0;
}

bool from_blocks = false;

// Puts the offset back, and has every later read go to the system from
// there.
bool stop_blocks() {
    const bool put = put_offset_back();
    blocks.ahead = false;
    from_blocks = false;
    return put;
}

void at_exit() {
    (void)stop_blocks();
}

// Takes the next block, returning its size, 0 at the end of the file, or a
// negated error code.
long next_block() {
    sigset_t was;
    (void)sigprocmask(SIG_BLOCK, &caught, &was);
    ssize_t got = 0;
    do {
        got = read(STDIN_FILENO, blocks.data, sizeof blocks.data);
    } while (got < 0 && errno == EINTR);
    const int code = errno;
    if (got > 0) {
        blocks.offset.store(blocks.offset.load() + got);
        blocks.filled = static_cast<std::size_t>(got);
        blocks.served = 0;
    }
    (void)sigprocmask(SIG_SETMASK, &was, nullptr);
    return got >= 0 ? got : -code;
}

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
                if (!stop_blocks()) {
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
        blocks.position.store(blocks.position.load() + static_cast<off_t>(piece));
    }
    return static_cast<long>(moved);
}

long write_output(void* /*context*/, const unsigned char* data, std::size_t size) {
    // All input has been read by the time anything is written.
    if (from_blocks && !stop_blocks()) {
        return -errno;
    }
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
    (void)put_offset_back();
    _exit(255);
}

// Any other signal that would end the process ends it still, and as that
// signal, once the offset is back.
void ended_by(int signal) {
    (void)put_offset_back();
    (void)std::signal(signal, SIG_DFL);
    (void)raise(signal);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    (void)sigprocmask(SIG_UNBLOCK, &only, nullptr);
}

// Handles `signal` with `handler` unless whoever started us had it ignored
// (nohup, a background job), as they meant it to stay.
void handle(int signal, void (*handler)(int)) {
    struct sigaction was {};
    if (sigaction(signal, nullptr, &was) != 0 || was.sa_handler == SIG_IGN) {
        return;
    }
    struct sigaction now {};
    now.sa_handler = handler;
    now.sa_mask = caught;
    sigaction(signal, &now, nullptr);
}

// The signals besides the keyboard break whose default is to end the
// process (SIGPIPE and SIGXFSZ are ignored, SIGKILL cannot be caught).
constexpr int ending[] = {SIGHUP,  SIGQUIT, SIGTERM,   SIGUSR1, SIGUSR2,
                          SIGALRM, SIGXCPU, SIGVTALRM, SIGPROF};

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
    blocks.offset.store(start);
    blocks.ahead = true;
    from_blocks = true;
    for (const int signal : ending) {
        sigaddset(&caught, signal);
    }
    for (const int signal : ending) {
        handle(signal, ended_by);
    }
    // Every other end of the program returns from main.
    (void)std::atexit(at_exit);
}

} // namespace

Console system_console() {
    // A reader that went away and a limit on the size of files are failed
    // writes like any other, reported with their error codes rather than
    // ending the process silently.
    (void)std::signal(SIGPIPE, SIG_IGN);
    (void)std::signal(SIGXFSZ, SIG_IGN);
    sigemptyset(&caught);
    sigaddset(&caught, SIGINT);
    choose_reads();
    handle(SIGINT, keyboard_break);

    struct stat st {};
    bool device = fstat(STDOUT_FILENO, &st) == 0 && S_ISCHR(st.st_mode);
    return Console{read_input, write_output, nullptr, device};
}

} // namespace grpdist
