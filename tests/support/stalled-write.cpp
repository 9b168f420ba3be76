// Loaded ahead of the C library, it stalls every write(2) to a descriptor
// at or above STALLED_WRITE_FROM. By default the write returns 0: it moves
// nothing and reports nothing, which a program must not retry for ever.
// With STALLED_WRITE_HANG set to a descriptor, the write instead writes one
// byte there, to tell the test, and hangs as a write to a full pipe does,
// until a signal ends the program. With FAILING_WRITE set to an error code
// instead, only the first write to standard output fails, with that error,
// or for 0 moves nothing and reports nothing; the later ones go through.
#include <cerrno>
#include <cstdlib>

#include <sys/syscall.h>
#include <unistd.h>

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" ssize_t write(int fd, const void* data, size_t size) {
    static const char* failing = std::getenv("FAILING_WRITE");
    static bool failed = false;
    if (failing != nullptr && fd == STDOUT_FILENO && !failed) {
        failed = true;
        const auto code = static_cast<int>(std::strtol(failing, nullptr, 10));
        if (code == 0) {
            return 0;
        }
        errno = code;
        return -1;
    }
    static const char* from = std::getenv("STALLED_WRITE_FROM");
    static const char* hang = std::getenv("STALLED_WRITE_HANG");
    if (from != nullptr && fd >= std::strtol(from, nullptr, 10)) {
        if (hang == nullptr) {
            return 0;
        }
        const char ready = 'h';
        (void)syscall(SYS_write, static_cast<int>(std::strtol(hang, nullptr, 10)), &ready, 1);
        for (;;) {
            pause();
        }
    }
    return syscall(SYS_write, fd, data, size);
}
