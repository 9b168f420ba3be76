#include "platform.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#if HAVE_PRCTL
#include <sys/prctl.h>
#endif

namespace testgen::platform {

namespace {

constexpr std::int64_t nanoseconds = 1000000000;

std::int64_t monotonic_now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * nanoseconds + now.tv_nsec;
}

// Sleeps until about `end` on the monotonic clock, never past it by more
// than the system takes to wake us.
void sleep_until(std::int64_t end) {
#if HAVE_CLOCK_NANOSLEEP
    const timespec wake{static_cast<time_t>(end / nanoseconds),
                        static_cast<long>(end % nanoseconds)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr) == EINTR) {
    }
#else
    // Plain POSIX sleeps for a length, not until a time: each step sleeps
    // for what is left, so that a signal or an early wake costs nothing.
    for (std::int64_t left = end - monotonic_now(); left > 0; left = end - monotonic_now()) {
        const timespec step{static_cast<time_t>(left / nanoseconds),
                            static_cast<long>(left % nanoseconds)};
        (void)nanosleep(&step, nullptr);
    }
#endif
}

} // namespace

std::int64_t clock_seconds() {
    // The build asks for a 64-bit time_t on 32-bit systems too.
    static_assert(sizeof(time_t) == 8);
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec;
}

#if HAVE_PRCTL
// Linux may let a sleep run on by its timer slack, 50 microseconds by
// default; one nanosecond keeps that out of the pauses.
Pacing::Pacing() : saved_(static_cast<unsigned long>(prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0))) {
    (void)prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
}

Pacing::~Pacing() {
    (void)prctl(PR_SET_TIMERSLACK, saved_, 0, 0, 0);
}
#else
// Elsewhere no portable call asks for a finer timer; what a sleep overruns
// by is mostly taken up by the part of the pause that is waited out on the
// clock.
Pacing::Pacing() = default;
Pacing::~Pacing() = default;
#endif

void pause() {
    // A sleep ends later than asked by the time the system takes to wake
    // us, often 1 to 2 per cent of 10 ms. So we sleep until shortly before
    // the end and wait out the last 200 microseconds on the clock itself:
    // every pause is at least 10 ms and hardly more.
    constexpr std::int64_t length = 10000000;
    constexpr std::int64_t watched = 200000;
    const std::int64_t end = monotonic_now() + length;
    sleep_until(end - watched);
    while (monotonic_now() < end) {
    }
}

void report_failed_writes() {
    (void)std::signal(SIGPIPE, SIG_IGN);
    (void)std::signal(SIGXFSZ, SIG_IGN);
}

void report(const char* text) {
    std::size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t done = write(STDERR_FILENO, text, left);
        if (done > 0) {
            text += done;
            left -= static_cast<std::size_t>(done);
            continue;
        }
        if (done < 0 && errno == EINTR) {
            continue;
        }
        pollfd writable{STDERR_FILENO, POLLOUT, 0};
        if (done == 0 || errno != EAGAIN || (poll(&writable, 1, -1) < 0 && errno != EINTR)) {
            return;
        }
    }
}

const char* write_file(const std::string& name, const std::string& bytes) {
    int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        return std::strerror(errno);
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
            const int code = done < 0 ? errno : EIO;
            close(fd);
            return std::strerror(code);
        }
        p += done;
        left -= static_cast<std::size_t>(done);
    }
    if (close(fd) != 0) {
        return std::strerror(errno);
    }
    return nullptr;
}

} // namespace testgen::platform
