// grpdist's calls on a POSIX system (system.h): the standard streams, and
// the signals that end the program, whose handlers have the streams layer
// put a file read ahead back first.
#include "system.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace grpdist::system {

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

} // namespace

// ---- Standard input

long read(unsigned char* data, std::size_t size) {
    return until_done(STDIN_FILENO, POLLIN, [=] { return ::read(STDIN_FILENO, data, size); });
}

long read_block(unsigned char* data, std::size_t size) {
    return read(data, size);
}

std::int64_t offset() {
    return lseek(STDIN_FILENO, 0, SEEK_CUR);
}

long seek(std::int64_t to) {
    return lseek(STDIN_FILENO, static_cast<off_t>(to), SEEK_SET) >= 0 ? 0 : -errno;
}

std::int64_t file_size() {
    struct stat st {};
    return fstat(STDIN_FILENO, &st) == 0 && S_ISREG(st.st_mode) ? st.st_size : -1;
}

namespace {

// Standard input as whoever started us gave it, kept aside once a FILE
// takes its place, so that "-" reads it again; -1 where it was closed.
bool kept_aside = false;
int given = -1;

} // namespace

long open_input(const char* path) {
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

// ---- Files by name

long make_folder(const char* path, bool follow) {
    if (mkdir(path, 0777) == 0) {
        return 0;
    }
    const int code = errno;
    struct stat st {};
    if (code != EEXIST) {
        return -code;
    }
    if ((follow ? stat(path, &st) : lstat(path, &st)) != 0) {
        return -errno;
    }
    return S_ISDIR(st.st_mode) ? 0 : S_ISLNK(st.st_mode) ? -ELOOP : -ENOTDIR;
}

namespace {

// The longest path of a file that replace_file() writes, and its part
// beside it.
constexpr std::size_t longest_path = 4096 + 8;

// The part that replace_file() is writing, which a keyboard break takes
// away, or nullptr while none is: its name stands in replace_file()'s own
// frame, under which the handler runs, so that a run keeps no room for it.
const char* volatile pending_part = nullptr;

// Writes all of `size` bytes to `fd`: 0, or the negated error code.
long write_whole(int fd, const unsigned char* data, std::size_t size) {
    while (size > 0) {
        const long wrote = until_done(fd, POLLOUT, [=] { return ::write(fd, data, size); });
        if (wrote <= 0) {
            return wrote < 0 ? wrote : -EIO;
        }
        data += wrote;
        size -= static_cast<std::size_t>(wrote);
    }
    return 0;
}

// Whether the file at `path`, a regular file and no link, holds just the
// `size` bytes at `data`. A FIFO there would block the open, which is not
// to wait.
bool holds_already(const char* path, const unsigned char* data, std::size_t size) {
    const int fd = open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat st {};
    bool same = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                static_cast<std::uint64_t>(st.st_size) == size;
    // On the stack: a run never compares, and its pages stay its own.
    unsigned char block[8192];
    for (std::size_t at = 0; same && at < size;) {
        const std::size_t want = std::min(sizeof block, size - at);
        const long n = until_done(fd, POLLIN, [&] { return ::read(fd, block, want); });
        same = n > 0 && std::memcmp(block, data + at, static_cast<std::size_t>(n)) == 0;
        at += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    (void)close(fd);
    return same;
}

} // namespace

long replace_file(const char* path, const unsigned char* data, std::size_t size) {
    if (holds_already(path, data, size)) {
        return 0;
    }
    const std::size_t length = std::strlen(path);
    if (length + 6 > longest_path) {
        return -ENAMETOOLONG;
    }
    char part[longest_path];
    // Copied as bytes: the length was held to the room just above, which
    // not every compiler sees through a checked copy.
    std::copy_n(path, length, part);
    std::copy_n(".part", 6, part + length);
    pending_part = part;
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = open(part, flags, 0666);
    // A part left by a program that was stopped is ours to take away.
    if (fd < 0 && errno == EEXIST && unlink(part) == 0) {
        fd = open(part, flags, 0666);
    }
    long failed = fd < 0 ? -errno : write_whole(fd, data, size);
    if (fd >= 0 && close(fd) != 0 && failed == 0) {
        failed = -errno;
    }
    if (failed == 0 && std::rename(part, path) != 0) {
        failed = -errno;
    }
    if (failed != 0 && fd >= 0) {
        (void)unlink(part);
    }
    pending_part = nullptr;
    return failed;
}

long read_file(const char* path, unsigned char* data, std::size_t size) {
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return -errno;
    }
    std::size_t got = 0;
    long failed = 0;
    while (got < size) {
        const long n = until_done(fd, POLLIN, [=] { return ::read(fd, data + got, size - got); });
        if (n <= 0) {
            failed = n;
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    (void)close(fd);
    return failed < 0 ? failed : static_cast<long>(got);
}

// ---- Standard output and error

long write(int stream, const unsigned char* data, std::size_t size) {
    return until_done(stream, POLLOUT, [=] { return ::write(stream, data, size); });
}

bool output_is_device() {
    struct stat st {};
    return fstat(STDOUT_FILENO, &st) == 0 && S_ISCHR(st.st_mode);
}

const char* line_end() {
    return "\n";
}

char shell_quote() {
    return '\'';
}

const char* reason(long code) {
    return std::strerror(static_cast<int>(code));
}

void prepare() {
    // A reader gone and a file grown past its limit are failed writes,
    // which report their codes, not signals that end the program.
    (void)std::signal(SIGPIPE, SIG_IGN);
    (void)std::signal(SIGXFSZ, SIG_IGN);
}

// ---- The signals

namespace {

// The signals whose default action leaves the process running (ignored,
// stopped or continued), those that cannot be caught, and those that
// prepare() ignores. Every other signal, those of other systems and
// the real-time ones included, ends the process by default.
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
bool ending_known = false;

const sigset_t& ending_signals() {
    if (!ending_known) {
        sigemptyset(&ending);
        for (int signal = 1; signal <= last_signal(); ++signal) {
            (void)sigaddset(&ending, signal);
        }
        for (const int signal : spared) {
            (void)sigdelset(&ending, signal);
        }
        ending_known = true;
    }
    return ending;
}

// What the handlers do first, as the streams layer gave it.
void (*put_back_first)() = nullptr;
void (*resume_after)() = nullptr;

// Whether the ending signals are held off, and the mask from before.
bool held = false;
sigset_t was;

void keyboard_break(int /*signal*/) {
    if (put_back_first != nullptr) {
        put_back_first();
    }
    if (pending_part != nullptr) {
        (void)unlink(pending_part);
    }
    _exit(255);
}

// Any other signal that would end the program ends it still, and as that
// signal, once the file stands right. Where its default is to go on after
// all, the program goes on, its file read ahead as before, and the signal
// has its default from then on.
void ended_by(int signal) {
    put_back_first();
    (void)std::signal(signal, SIG_DFL);
    (void)raise(signal);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    (void)sigprocmask(SIG_UNBLOCK, &only, nullptr);
    resume_after();
}

// Catches `signal` with `handler`, unless whoever started us had it ignored
// (nohup, a background job), as they meant it to stay. One call sets it;
// with the signals held, one that comes before the ignored disposition is
// put back is dropped with it.
void catch_signal(int signal, void (*handler)(int)) {
    struct sigaction now {};
    now.sa_handler = handler;
    now.sa_mask = ending_signals();
    struct sigaction before {};
    if (sigaction(signal, &now, &before) == 0 && before.sa_handler == SIG_IGN) {
        (void)sigaction(signal, &before, nullptr);
    }
}

bool breaks_handled = false; // whether SIGINT is caught
bool all_caught = false;     // whether every ending signal is

} // namespace

void handle_breaks(void (*put_back)()) {
    put_back_first = put_back;
    if (!breaks_handled) {
        catch_signal(SIGINT, keyboard_break);
        breaks_handled = true;
    }
}

// A file of more than one block is read long enough for handlers to pay:
// every ending signal is caught, and has the file put back before it ends
// the program. A smaller one holds the signals off instead until the first
// write, or the end, which is fewer calls than a file of one block takes to
// read.
void guard_reading(bool several_blocks, void (*put_back)(), void (*resume)()) {
    put_back_first = put_back;
    resume_after = resume;
    if (!several_blocks) {
        held = sigprocmask(SIG_BLOCK, &ending_signals(), &was) == 0;
        return;
    }
    if (!all_caught) {
        for (int signal = 1; signal <= last_signal(); ++signal) {
            if (signal != SIGINT && sigismember(&ending_signals(), signal) == 1) {
                catch_signal(signal, ended_by);
            }
        }
        all_caught = true;
    }
}

void let_through() {
    if (held) {
        held = false;
        (void)sigprocmask(SIG_SETMASK, &was, nullptr);
    }
}

} // namespace grpdist::system
