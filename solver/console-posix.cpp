// grpdist's console on POSIX systems: standard input, read in blocks where
// it is a regular file (blocks.h) and otherwise as the solver asks; the
// one writer, through which every byte that grpdist writes passes; and the
// signals that end the program, which put a file read ahead back first.
#include "blocks.h"
#include "console.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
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

// ---- Standard input

long read_plain(unsigned char* data, std::size_t size) {
    return until_done(STDIN_FILENO, POLLIN, [=] { return ::read(STDIN_FILENO, data, size); });
}

long read_input(void* /*context*/, unsigned char* data, std::size_t size) {
    return read_plain(data, size);
}

std::int64_t offset() {
    return lseek(STDIN_FILENO, 0, SEEK_CUR);
}

long seek(std::int64_t to) {
    return lseek(STDIN_FILENO, static_cast<off_t>(to), SEEK_SET) >= 0 ? 0 : -errno;
}

// ---- The signals

// The signals whose default action leaves the process running (ignored,
// stopped or continued), those that cannot be caught, and those that the
// console ignores: a reader gone and a limit on the size of files are
// failed writes like any other, reported with their error codes. Every
// other signal, those of other systems and the real-time ones included,
// ends the process by default.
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

// The signals that end the program: all but the spared ones.
sigset_t ending;

// Whether the ending signals are held off, and the mask from before.
bool held = false;
sigset_t was;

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
// with the signals held, one that comes before the ignored disposition is
// put back is dropped with it.
void catch_signal(int signal, void (*handler)(int)) {
    struct sigaction now {};
    now.sa_handler = handler;
    now.sa_mask = ending;
    struct sigaction before {};
    if (sigaction(signal, &now, &before) == 0 && before.sa_handler == SIG_IGN) {
        (void)sigaction(signal, &before, nullptr);
    }
}

// Puts standard input back where the solver's reads leave it, and lets
// through whatever signal was held off meanwhile: 0, or a negated error
// code. Every write passes here first, and so does the end of the program.
long pass() {
    const long failed = blocks::leave();
    if (held) {
        held = false;
        (void)sigprocmask(SIG_SETMASK, &was, nullptr);
    }
    return failed;
}

bool passed_at_exit = false; // whether pass() runs at exit
bool caught = false;         // whether every ending signal is caught

// Reads a regular file on standard input ahead, from where it stands. A
// file of more than one block is read long enough for its handlers to pay:
// every ending signal is caught, and puts the file back before it ends
// the program. A smaller one holds the signals off instead until the first
// write, or the end, which is fewer calls than a file of one block takes to
// read. Whether standard input is read ahead.
bool read_ahead() {
    struct stat st {};
    if (fstat(STDIN_FILENO, &st) != 0 || !S_ISREG(st.st_mode)) {
        return false;
    }
    const bool large = st.st_size > static_cast<off_t>(blocks::block_size);
    if (!large) {
        held = sigprocmask(SIG_BLOCK, &ending, &was) == 0;
    }
    if (!blocks::start({read_plain, offset, seek})) {
        (void)pass();
        return false;
    }
    if (large && !caught) {
        for (int signal = 1; signal <= last_signal(); ++signal) {
            if (signal != SIGINT && sigismember(&ending, signal) == 1) {
                catch_signal(signal, ended_by);
            }
        }
        caught = true;
    }
    // A signal held until the end comes through once the file stands
    // right.
    if (!passed_at_exit) {
        passed_at_exit = std::atexit([] { (void)pass(); }) == 0;
    }
    return true;
}

// ---- The writer

long write(void* /*context*/, int stream, const unsigned char* data, std::size_t size) {
    if (const long failed = pass(); failed != 0) {
        return failed;
    }
    return until_done(stream, POLLOUT, [=] { return ::write(stream, data, size); });
}

// Whether the signals are set up: once for the process, however many
// inputs a setter's suite takes the console up for.
bool set_up = false;

Console console(bool ahead) {
    if (!set_up) {
        // A reader gone and a file grown past its limit are failed writes.
        (void)std::signal(SIGPIPE, SIG_IGN);
        (void)std::signal(SIGXFSZ, SIG_IGN);
        sigemptyset(&ending);
        for (int signal = 1; signal <= last_signal(); ++signal) {
            (void)sigaddset(&ending, signal);
        }
        for (const int signal : spared) {
            (void)sigdelset(&ending, signal);
        }
        catch_signal(SIGINT, keyboard_break);
        set_up = true;
    }
    const bool file = ahead && read_ahead();
    struct stat st {};
    const bool device = fstat(STDOUT_FILENO, &st) == 0 && S_ISCHR(st.st_mode);
    return Console{file ? blocks::read : read_input, write, nullptr, device, "\n"};
}

} // namespace

Console system_console() {
    return console(true);
}

Console plain_console() {
    return console(false);
}

namespace {

// Standard input as whoever started us gave it, kept aside once a FILE
// takes its place, so that "-" reads it again; -1 where it was closed.
bool kept_aside = false;
int given = -1;

} // namespace

long open_input(const char* path) {
    // The input before is done with: it stands where its reads leave it.
    (void)pass();
    if (path == nullptr && !kept_aside) {
        return 0; // standard input is still as it was given
    }
    if (!kept_aside) {
        given = fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
        kept_aside = true;
    }
    if (path == nullptr) {
        if (given < 0) {
            (void)close(STDIN_FILENO);
            return 0;
        }
        return dup2(given, STDIN_FILENO) >= 0 ? 0 : -errno;
    }
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return -errno;
    }
    // A directory opens, and fails only at its first read; it is refused
    // here as every other FILE that cannot be read is.
    struct stat st {};
    long failed = fstat(fd, &st) != 0 ? -errno : S_ISDIR(st.st_mode) ? -EISDIR : 0;
    if (failed == 0 && fd != STDIN_FILENO && dup2(fd, STDIN_FILENO) < 0) {
        failed = -errno;
    }
    if (fd != STDIN_FILENO) {
        close(fd);
    }
    return failed;
}

const char* reason(long code) {
    return std::strerror(static_cast<int>(code));
}

} // namespace grpdist
