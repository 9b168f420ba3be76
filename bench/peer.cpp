// A plain grpdist to measure against: the reference solver of the tests,
// reading standard input in blocks of 64 KB with fread.
#include "reference.h"

#include <cstdio>

namespace {

unsigned char block[65536];
std::size_t filled = 0;
std::size_t at = 0;

int next_byte() {
    if (at == filled) {
        filled = std::fread(block, 1, sizeof block, stdin);
        at = 0;
        if (filled == 0) {
            return -1;
        }
    }
    return block[at++];
}

} // namespace

int main() {
    const auto answer = reference::answer(next_byte);
    return answer && std::printf("%d\r\n", *answer) > 0 ? 0 : 1;
}
