// grpdist's console on POSIX systems: standard input and output, the calls
// through which a regular file on standard input is read in blocks
// (blocks.h), the signals that end the program, which put that file back
// first, and what the command line needs. Any other input is read as the
// solver asks.
#include "blocks.h"
#include "console.h"

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace grpdist {

namespace {

// Makes the system call `call`, which moves bytes through `fd`, until it
// gives a result: again where a signal came first, and after a wait where
// `fd` was left non-blocking by whoever started us and is not ready for
// `events`. Its result, or a negated error code.
template <typename Call> long until_done(int fd, short events, Call call) {
    for (;;) {
        const auto got = call();
        if (got >= 0) {
            return static_cast<long>(got);
        }
        if (errno == EAGAIN) {
            pollfd p{fd, events, 0};
            if (poll(&p, 1, -1) >= 0 || errno == EINTR) {
                continue;
            }
        }
        if (errno != EINTR) {
            return -errno;
        }
    }
}

long read_plain(unsigned char* data, std::size_t size) {
    return until_done(STDIN_FILENO, POLLIN, [=] { return ::read(STDIN_FILENO, data, size); });
}

// ---- The file's calls for the block reader

// The signals that end the program, caught once the file is read ahead:
// the hold keeps them off.
sigset_t ending;
sigset_t was;

std::int64_t offset() {
    return lseek(STDIN_FILENO, 0, SEEK_CUR);
}

long seek(std::int64_t to) {
    return lseek(STDIN_FILENO, static_cast<off_t>(to), SEEK_SET) >= 0 ? 0 : -errno;
}

void hold() {
    (void)sigprocmask(SIG_BLOCK, &ending, &was);
}

void release() {
    (void)sigprocmask(SIG_SETMASK, &was, nullptr);
}

void keyboard_break(int /*signal*/) {
    blocks::leave_for_good();
    _exit(255);
}

// Any other signal that would end the program ends it still, and as that
// signal, once the file stands right. Where its default is to go on after
// all, the program goes on, its file read ahead as before, and the signal
// has its default from then on.
void ended_by(int signal) {
    blocks::leave_for_good();
    (void)std::signal(signal, SIG_DFL);
    (void)raise(signal);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    (void)sigprocmask(SIG_UNBLOCK, &only, nullptr);
    blocks::resume();
}

// Catches `signal` with `handler`, unless whoever started us had it ignored
// (nohup, a background job), as they meant it to stay. One call sets it;
// with the hold, a signal that comes before the ignored disposition is put
// back is dropped with it.
void catch_signal(int signal, void (*handler)(int)) {
    struct sigaction now {};
    now.sa_handler = handler;
    now.sa_mask = ending;
    struct sigaction before {};
    if (sigaction(signal, &now, &before) == 0 && before.sa_handler == SIG_IGN) {
        (void)sigaction(signal, &before, nullptr);
    }
}

// The signals whose default action leaves the process running (ignored,
// stopped or continued), those that cannot be caught, and those that the
// console ignores: a reader gone and a limit on the size of files are
// failed writes like any other, reported with their error codes. Every
// other signal, those of other systems and the real-time ones included,
// ends the process by default, and is caught.
constexpr int spared[] = {
    SIGKILL,
    SIGSTOP,
    SIGCHLD,
    SIGCONT,
    SIGTSTP,
    SIGTTIN,
    SIGTTOU,
    SIGURG,
    SIGPIPE,
    SIGXFSZ,
#ifdef SIGWINCH
    SIGWINCH,
#endif
#ifdef SIGINFO
    // The BSDs, macOS among them, which have SIGINFO, ignore SIGIO too.
    SIGINFO,
    SIGIO,
#endif
};

int last_signal() {
#ifdef SIGRTMAX
    return SIGRTMAX;
#else
    return NSIG - 1;
#endif
}

// The ending signals: all but the spared ones, and those that the C
// library keeps for itself and refuses.
void find_ending_signals() {
    sigemptyset(&ending);
    for (int signal = 1; signal <= last_signal(); ++signal) {
        (void)sigaddset(&ending, signal);
    }
    for (const int signal : spared) {
        (void)sigdelset(&ending, signal);
    }
}

void hook() {
    for (int signal = 1; signal <= last_signal(); ++signal) {
        if (signal != SIGINT && sigismember(&ending, signal) == 1) {
            catch_signal(signal, ended_by);
        }
    }
}

// ---- The console

long read_input(void* /*context*/, unsigned char* data, std::size_t size) {
    return read_plain(data, size);
}

long write_output(void* /*context*/, const unsigned char* data, std::size_t size) {
    // All input has been read by the time anything is written.
    if (const long failed = blocks::leave(); failed != 0) {
        return failed;
    }
    return until_done(STDOUT_FILENO, POLLOUT, [=] { return write(STDOUT_FILENO, data, size); });
}

Console console(bool ahead) {
    (void)std::signal(SIGPIPE, SIG_IGN);
    (void)std::signal(SIGXFSZ, SIG_IGN);
    find_ending_signals();
    // The keyboard break is caught whatever the input; the hook catches
    // the other signals once it is needed.
    hold();
    catch_signal(SIGINT, keyboard_break);
    release();
    struct stat st {};
    const bool file = ahead && fstat(STDIN_FILENO, &st) == 0 && S_ISREG(st.st_mode) &&
                      blocks::start({read_plain, offset, seek, hold, release, hook});
    const bool device = fstat(STDOUT_FILENO, &st) == 0 && S_ISCHR(st.st_mode);
    return Console{file ? blocks::read : read_input, write_output, nullptr, device};
}

} // namespace

Console system_console() {
    return console(true);
}

long open_input(const char* path) {
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    if (fd != STDIN_FILENO) {
        const bool moved = dup2(fd, STDIN_FILENO) >= 0;
        const int code = errno;
        close(fd);
        if (!moved) {
            return code;
        }
    }
    return 0;
}

const char* line_end() {
    return "\n";
}

long put(int stream, const char* data, std::size_t size) {
    while (size > 0) {
        const long wrote = until_done(stream, POLLOUT, [=] { return write(stream, data, size); });
        if (wrote <= 0) {
            // A write that moves nothing and reports nothing is an I/O error.
            return wrote < 0 ? -wrote : EIO;
        }
        data += wrote;
        size -= static_cast<std::size_t>(wrote);
    }
    return 0;
}

const char* reason(long code) {
    return std::strerror(static_cast<int>(code));
}

Console plain_console() {
    return console(false);
}

} // namespace grpdist
