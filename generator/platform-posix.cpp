#include "platform.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <unistd.h>

namespace testgen::platform {

std::uint32_t clock_seconds() {
    return static_cast<std::uint32_t>(std::time(nullptr));
}

void pause() {
    timespec left{0, 10L * 1000 * 1000};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

bool write_file(const std::string& name, const std::string& bytes, std::string& reason) {
    int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t done = write(fd, p, left);
        if (done <= 0) {
            if (done < 0 && errno == EINTR) {
                continue;
            }
            // A write that moves nothing and reports nothing would be
            // retried for ever; it is an I/O error.
            reason = std::strerror(done < 0 ? errno : EIO);
            close(fd);
            return false;
        }
        p += done;
        left -= static_cast<std::size_t>(done);
    }
    if (close(fd) != 0) {
        reason = std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace testgen::platform
