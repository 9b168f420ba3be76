// Starting a built program on descriptors of the test's choosing, with the
// limits and signal dispositions that a shell or a service manager may hand
// it (POSIX).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <sys/types.h>

namespace testing_support {

struct Child {
    std::string program{};
    std::vector<std::string> args{}; // after the program's path
    // The descriptors that become standard input, output and error; -1
    // leaves that stream closed.
    int in = 0;
    int out = 1;
    int err = 2;
    std::filesystem::path dir{};    // where it runs; empty for here
    std::vector<std::string> env{}; // changes, as run() takes them
    long file_size_limit = -1;      // RLIMIT_FSIZE in bytes, or -1 for none
    long data_limit = -1;           // RLIMIT_DATA in bytes, or -1 for none
    bool ignore_interrupts = false; // starts with SIGINT ignored
};

// Starts `child` through the build's launcher; the caller keeps its own
// descriptors.
pid_t start(const Child& child);

// Waits for `pid` and returns its exit status, or 128 plus the signal that
// ended it.
int status_of(pid_t pid);

// A pipe whose two ends are closed in programs that the test starts, except
// where start() hands one on: ends[0] to read, ends[1] to write.
bool make_pipe(int (&ends)[2]);

// Fills the non-blocking write end `fd` of a pipe until it takes no more;
// returns what went in.
std::string fill(int fd);

// Everything that reaches the read end `fd` of a pipe until its writers are
// gone; closes it.
std::string drain(int fd);

} // namespace testing_support
