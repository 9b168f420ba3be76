// A stream socket: recv(2) with MSG_PEEK copies what it holds without
// taking it, and a plain recv takes off what has been served.
#include "input-posix.h"

#include <algorithm>
#include <cerrno>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace grpdist::input {

namespace {

// Copies of up to 64 KB, as much as a pipe holds unless it is enlarged. A
// socket's buffers are left as its owner set them.
std::size_t prepare() {
    return 65536;
}

void restore() {}

// recv with `flags`, waiting where the socket is non-blocking and empty.
long receive(unsigned char* data, std::size_t size, int flags) {
    return until_done(STDIN_FILENO, POLLIN, [=] { return recv(STDIN_FILENO, data, size, flags); });
}

long peek(unsigned char* data, std::size_t size) {
    return receive(data, size, MSG_PEEK);
}

// Where the bytes that are taken go does not matter. (A handler that takes
// them runs only while the program is not taking them itself.)
unsigned char scratch[32768];

long take(std::size_t size) {
    return receive(scratch, std::min(size, sizeof scratch), 0);
}

constexpr Peekable stream{prepare, peek, take, restore};

} // namespace

bool socket(Reader& reader, const struct stat& st) {
    int type = 0;
    socklen_t length = sizeof type;
    if (!S_ISSOCK(st.st_mode) ||
        getsockopt(STDIN_FILENO, SOL_SOCKET, SO_TYPE, &type, &length) != 0 || type != SOCK_STREAM) {
        return false;
    }
    reader = peeking(stream);
    return true;
}

} // namespace grpdist::input
