// Loaded ahead of the C library, it makes every write(2) to a descriptor at
// or above STALLED_WRITE_FROM return 0: a write that moves nothing and
// reports nothing, which a program must not retry for ever.
#include <cstdlib>

#include <sys/syscall.h>
#include <unistd.h>

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" ssize_t write(int fd, const void* data, size_t size) {
    static const char* from = std::getenv("STALLED_WRITE_FROM");
    if (from != nullptr && fd >= std::strtol(from, nullptr, 10)) {
        return 0;
    }
    return syscall(SYS_write, fd, data, size);
}
