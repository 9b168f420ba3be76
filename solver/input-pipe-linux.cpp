// A pipe, on Linux: tee(2) copies what it holds into a private pipe of
// ours without taking it, and splice(2) to /dev/null takes off what has
// been served.
//
// A pipe holds 64 KB unless it is made larger, and with as little as that
// the writer and grpdist wake each other at every few dozen KB, which under
// load costs more than the copying itself. Standard input's pipe is
// therefore enlarged to 1 MB while grpdist copies from it, and set back to
// its size when grpdist leaves it, where it then holds no more than that
// size allows (the system refuses otherwise, and it stays larger). Its
// bytes and their order are the same either way.
#include "input-posix.h"

#include <algorithm>
#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace grpdist::input {

namespace {

constexpr int enlarged = 1 << 20;

int copies[2] = {-1, -1}; // the private pipe: read end, write end
int sink = -1;            // /dev/null
// Standard input's size before it was enlarged, or 0; a signal handler
// reads it too.
std::atomic<int> was{0};
static_assert(std::atomic<int>::is_always_lock_free);

// `fd` as a descriptor of our own: close-on-exec, and never in the place of
// a closed standard stream (0, 1 or 2), which would then write into it.
int own(int fd) {
    if (fd < 0 || fd > STDERR_FILENO) {
        return fd;
    }
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    (void)close(fd);
    return moved;
}

// Enlarges standard input's pipe where it is smaller and the system lets
// us, and makes ours as large: the size of both.
int enlarge() {
    return holding_signals([] {
        int now = fcntl(STDIN_FILENO, F_GETPIPE_SZ);
        if (now > 0 && now < enlarged) {
            if (const int grown = fcntl(STDIN_FILENO, F_SETPIPE_SZ, enlarged); grown >= 0) {
                was = now;
                now = grown;
            }
        }
        const int ours = fcntl(copies[1], F_SETPIPE_SZ, now);
        return std::min(now, ours >= 0 ? ours : fcntl(copies[1], F_GETPIPE_SZ));
    });
}

std::size_t prepare() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        return 0;
    }
    copies[0] = own(ends[0]);
    copies[1] = own(ends[1]);
    sink = own(open("/dev/null", O_WRONLY | O_CLOEXEC));
    if (copies[0] < 0 || copies[1] < 0 || sink < 0) {
        return 0;
    }
    const int size = enlarge();
    return size > 0 ? static_cast<std::size_t>(size) : 0;
}

long peek(unsigned char* data, std::size_t size) {
    const long got =
        until_done(STDIN_FILENO, POLLIN, [=] { return tee(STDIN_FILENO, copies[1], size, 0); });
    if (got < 0) {
        return got;
    }
    // The copy is read out whole, so that the private pipe is empty for the
    // next.
    for (long have = 0; have < got;) {
        const ssize_t moved = ::read(copies[0], data + have, static_cast<std::size_t>(got - have));
        if (moved > 0) {
            have += moved;
        } else if (moved == 0 || errno != EINTR) {
            return moved == 0 ? -EIO : -errno;
        }
    }
    return got;
}

long take(std::size_t size) {
    for (;;) {
        const ssize_t got = splice(STDIN_FILENO, nullptr, sink, nullptr, size, 0);
        if (got >= 0 || errno != EINTR) {
            return got >= 0 ? static_cast<long>(got) : -errno;
        }
    }
}

void restore() {
    if (const int size = was.exchange(0); size > 0) {
        (void)fcntl(STDIN_FILENO, F_SETPIPE_SZ, size);
    }
}

constexpr Peekable stream{prepare, peek, take, restore};

} // namespace

bool pipe(Reader& reader, const struct stat& st) {
    // A pipe in packet mode returns one write per read, which a copy of its
    // bytes could not tell apart.
    if (!S_ISFIFO(st.st_mode)) {
        return false;
    }
    const int flags = fcntl(STDIN_FILENO, F_GETFL);
    if (flags < 0 || (flags & O_DIRECT) != 0) {
        return false;
    }
    reader = peeking(stream);
    return true;
}

} // namespace grpdist::input
