// How the POSIX console reads standard input. The solver reads 128 bytes at
// a time, and a caller may see how far it read: `{ grpdist; cat; } < file`
// hands cat the rest, `producer | { grpdist; cat; }` too. Each reader here
// serves the solver's reads in its own way, and whatever it reads ahead it
// gives back, so that the stream is left where the solver's own reads
// would have left it: before anything is written (standard output may be
// the same open file) and however the program ends. The console picks one
// when it starts.
#pragma once

#include <cerrno>
#include <csignal>
#include <cstddef>

#include <sys/stat.h>

namespace grpdist::input {

struct Reader {
    // Serves the solver's next read of at most `size` bytes: how many it
    // moved, 0 at the end of the input, or a negated error code.
    long (*read)(unsigned char* data, std::size_t size);
    // Leaves standard input where the solver's reads have brought it, and
    // has every later read go to the system as the solver asks. Safe in a
    // signal handler. Returns false, with errno set, where it could not.
    bool (*leave)();
};

// Called by the reader in use before it first reads ahead: from then on a
// signal that would end the program, and its end, have the reader leave the
// stream first. (Until then the program starts no faster for it.)
void reading_ahead();

// Every read to the system as the solver asks, and nothing to leave.
Reader plain();

// Each of these takes standard input, of which `st` is what fstat says,
// where it is of its kind: a regular file that can be positioned; a pipe,
// where the system can copy what it holds without taking it; a stream
// socket.
bool file(Reader& reader, const struct stat& st);
bool pipe(Reader& reader, const struct stat& st);
bool socket(Reader& reader, const struct stat& st);

// A stream whose front can be copied without taking it off, and taken off
// later as far as it was served: a pipe or a socket.
struct Peekable {
    // Makes what the others need, once: the most that a copy may hold from
    // then on, or 0 where copies cannot be made.
    std::size_t (*prepare)();
    // Copies up to `size` bytes from the front of standard input, waiting
    // for some where there are none: how many, 0 at the end of the input,
    // or a negated error code. What it copied stays on the stream.
    long (*peek)(unsigned char* data, std::size_t size);
    // Takes off up to `size` bytes that a peek copied: how many, or a
    // negated error code. Safe in a signal handler.
    long (*take)(std::size_t size);
    // Undoes what `prepare` changed on the stream, where the system allows.
    // Safe in a signal handler, and at any time.
    void (*restore)();
};

// Serves the solver from copies of what `stream` holds, and takes off it
// exactly what it served.
Reader peeking(const Peekable& stream);

// One read of standard input to the system: the bytes moved, or a negated
// error code. A descriptor left non-blocking by whoever started us is
// waited on rather than reported.
long plain_read(unsigned char* data, std::size_t size);

// Waits until `fd` is ready for `events`; false on failure.
bool wait_for(int fd, short events);

// Makes the system call `call` until it gives a result: again where a
// signal came first, and after a wait where `fd`, which it moves bytes
// through, is non-blocking and not ready for `events`. Its result, or a
// negated error code.
template <typename Call> long until_done(int fd, short events, Call call) {
    for (;;) {
        const auto got = call();
        if (got >= 0) {
            return static_cast<long>(got);
        }
        if (errno == EAGAIN && wait_for(fd, events)) {
            continue;
        }
        if (errno != EINTR) {
            return -errno;
        }
    }
}

// The signals that the console catches. A reader holds them off while it
// moves standard input and notes where it stands, so that a handler never
// finds the two apart.
extern sigset_t caught;

// Runs `step` with the caught signals held off.
template <typename Step> auto holding_signals(Step step) {
    sigset_t was;
    (void)sigprocmask(SIG_BLOCK, &caught, &was);
    auto result = step();
    (void)sigprocmask(SIG_SETMASK, &was, nullptr);
    return result;
}

} // namespace grpdist::input
