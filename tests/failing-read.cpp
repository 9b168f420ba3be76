// Loaded ahead of the C library, it makes every read(2) of standard input
// that would touch the byte at FAILING_READ_AT (a file offset) or any byte
// after it fail with EIO, as a bad region of a disk does; reads before it
// are served as usual.
#include <cerrno>
#include <cstdlib>

#include <sys/syscall.h>
#include <unistd.h>

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" ssize_t read(int fd, void* data, size_t size) {
    static const char* at = std::getenv("FAILING_READ_AT");
    if (fd == STDIN_FILENO && at != nullptr && size > 0) {
        const off_t bad = std::strtoll(at, nullptr, 10);
        const off_t here = lseek(fd, 0, SEEK_CUR);
        if (here >= 0 && here + static_cast<off_t>(size) > bad) {
            errno = EIO;
            return -1;
        }
    }
    return syscall(SYS_read, fd, data, size);
}
