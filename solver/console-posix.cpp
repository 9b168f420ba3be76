#include "console.h"
#include "input-posix.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace grpdist {

namespace input {

sigset_t caught;

bool wait_for(int fd, short events) {
    pollfd p{fd, events, 0};
    return poll(&p, 1, -1) >= 0 || errno == EINTR;
}

long plain_read(unsigned char* data, std::size_t size) {
    return until_done(STDIN_FILENO, POLLIN, [=] { return ::read(STDIN_FILENO, data, size); });
}

namespace {

bool nothing_to_leave() {
    return true;
}

} // namespace

Reader plain() {
    return {plain_read, nothing_to_leave};
}

} // namespace input

namespace {

// The reader chosen at start-up; the signal handlers ask it to leave the
// stream right.
input::Reader reader = input::plain();
bool left = false;

long read_input(void* /*context*/, unsigned char* data, std::size_t size) {
    return reader.read(data, size);
}

long write_output(void* /*context*/, const unsigned char* data, std::size_t size) {
    // All input has been read by the time anything is written.
    if (!left) {
        left = true;
        if (!reader.leave()) {
            return -errno;
        }
    }
    return input::until_done(STDOUT_FILENO, POLLOUT,
                             [=] { return write(STDOUT_FILENO, data, size); });
}

void at_exit() {
    (void)reader.leave();
}

void keyboard_break(int /*signal*/) {
    (void)reader.leave();
    _exit(255);
}

// Any other signal that would end the process ends it still, and as that
// signal, once the input stands right.
void ended_by(int signal) {
    (void)reader.leave();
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
    now.sa_mask = input::caught;
    sigaction(signal, &now, nullptr);
}

// The signals besides the keyboard break whose default is to end the
// process (SIGPIPE and SIGXFSZ are ignored, SIGKILL cannot be caught).
constexpr int ending[] = {SIGHUP,  SIGQUIT, SIGTERM,   SIGUSR1, SIGUSR2,
                          SIGALRM, SIGXCPU, SIGVTALRM, SIGPROF};

// Whether the reader has begun to read ahead.
bool ahead = false;

} // namespace

void input::reading_ahead() {
    if (ahead) {
        return;
    }
    ahead = true;
    for (const int signal : ending) {
        sigaddset(&caught, signal);
    }
    for (const int signal : ending) {
        handle(signal, ended_by);
    }
    // (Again, where it was handled already: no handler may run inside
    // another.)
    handle(SIGINT, keyboard_break);
    // Every other end of the program returns from main.
    (void)std::atexit(at_exit);
}

Console system_console() {
    // A reader that went away and a limit on the size of files are failed
    // writes like any other, reported with their error codes rather than
    // ending the process silently.
    (void)std::signal(SIGPIPE, SIG_IGN);
    (void)std::signal(SIGXFSZ, SIG_IGN);
    sigemptyset(&input::caught);
    sigaddset(&input::caught, SIGINT);
    struct stat st {};
    if (fstat(STDIN_FILENO, &st) != 0 ||
        (!input::file(reader, st) && !input::pipe(reader, st) && !input::socket(reader, st))) {
        reader = input::plain();
    }
    if (!ahead) {
        handle(SIGINT, keyboard_break);
    }

    bool device = fstat(STDOUT_FILENO, &st) == 0 && S_ISCHR(st.st_mode);
    return Console{read_input, write_output, nullptr, device};
}

} // namespace grpdist
