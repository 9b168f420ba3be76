// Pipes for the POSIX tests of the programs.
#pragma once

#include <string>

namespace testing_support {

// A pipe whose two ends are closed in programs that the test starts, except
// where start() hands one on: ends[0] to read, ends[1] to write.
bool make_pipe(int (&ends)[2]);

// Such a pipe, its ends by name; the test closes them (drain() closes the
// read end). Throws where the system makes none.
struct Pipe {
    int read = -1;
    int write = -1;
    Pipe();
};

// The same for a pair of connected stream sockets.
bool make_socket_pair(int (&ends)[2]);

// Fills the non-blocking write end `fd` of a pipe until it takes no more;
// returns what went in.
std::string fill(int fd);

// Writes all of `text` into the blocking descriptor `fd`; false where a
// write fails.
bool write_all(int fd, const std::string& text);

// Everything that reaches the read end `fd` of a pipe until its writers are
// gone; closes it.
std::string drain(int fd);

} // namespace testing_support
