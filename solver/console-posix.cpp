#include "console.h"

#include <cerrno>
#include <csignal>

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

long read_input(void* /*context*/, unsigned char* data, std::size_t size) {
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
    _exit(255);
}

} // namespace

Console system_console() {
    // A reader that went away and a limit on the size of files are failed
    // writes like any other, reported with their error codes rather than
    // ending the process silently.
    (void)std::signal(SIGPIPE, SIG_IGN);
    (void)std::signal(SIGXFSZ, SIG_IGN);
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
