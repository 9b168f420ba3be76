// Loaded ahead of the C library, it makes the reads of standard input fail
// from the file offset FAILING_READ_AT on, as a bad region of a disk does:
// every read(2) that would return a byte at or after it, and every read
// that starts there or later, the one that meets the end of a file that
// ends there included. They fail with the error FAILING_READ_ERRNO (EIO
// where it is not set); reads before it are served as usual. With
// FAILING_READ_ONCE set too, only the first such read fails, as on a
// device that recovers, and the later ones are served.
//
// With STALLED_READ_AT instead, the read of standard input that starts at
// that offset is made as usual, and then writes one byte to the descriptor
// STALLED_READ_TOLD, to tell the test, and waits until a signal is pending
// (one sent while the program holds signals off), for a second at most,
// before it returns: a signal that the test sends then comes as the read
// returns.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

bool signal_pending() {
    sigset_t pending;
    if (sigpending(&pending) != 0) {
        return false;
    }
    for (int signal = 1; signal < NSIG; ++signal) {
        if (sigismember(&pending, signal) == 1) {
            return true;
        }
    }
    return false;
}

} // namespace

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" ssize_t read(int fd, void* data, size_t size) {
    static const char* at = std::getenv("FAILING_READ_AT");
    static const bool once = std::getenv("FAILING_READ_ONCE") != nullptr;
    static bool failed = false;
    struct stat st {};
    if (fd == STDIN_FILENO && at != nullptr && size > 0 && !(once && failed) &&
        fstat(fd, &st) == 0) {
        const off_t bad = std::strtoll(at, nullptr, 10);
        const off_t here = lseek(fd, 0, SEEK_CUR);
        const off_t reach = here + static_cast<off_t>(size) < st.st_size
                                ? here + static_cast<off_t>(size)
                                : st.st_size;
        if (here >= 0 && (here >= bad || reach > bad)) {
            static const char* code = std::getenv("FAILING_READ_ERRNO");
            errno = code == nullptr ? EIO : static_cast<int>(std::strtol(code, nullptr, 10));
            failed = true;
            return -1;
        }
    }
    static const char* stall = std::getenv("STALLED_READ_AT");
    static const char* told = std::getenv("STALLED_READ_TOLD");
    if (fd == STDIN_FILENO && stall != nullptr && told != nullptr &&
        lseek(fd, 0, SEEK_CUR) == std::strtoll(stall, nullptr, 10)) {
        const auto got = syscall(SYS_read, fd, data, size);
        const char ready = 'r';
        (void)syscall(SYS_write, static_cast<int>(std::strtol(told, nullptr, 10)), &ready, 1);
        for (int waited = 0; waited < 1000 && !signal_pending(); ++waited) {
            const timespec wait{0, 1000000};
            (void)nanosleep(&wait, nullptr);
        }
        return got;
    }
    return syscall(SYS_read, fd, data, size);
}
