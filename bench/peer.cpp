// A plain grpdist to measure against: it reads standard input in blocks of
// 64 KB with fread, parses decimal values by hand and answers by a
// breadth-first search over the groups. It reads only what the benchmark's
// inputs hold (decimal values, no "$", no end-of-file mark, no checks).
#include <cstdint>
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

std::int64_t next_value() {
    int c = next_byte();
    while (c >= 0 && c <= ' ') {
        c = next_byte();
    }
    const bool negative = c == '-';
    if (negative) {
        c = next_byte();
    }
    std::int64_t value = 0;
    for (; c >= '0' && c <= '9'; c = next_byte()) {
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

constexpr int most = 102;
std::uint64_t sets[most][4];
int distance[most];
int queue[most];

void add(int node, std::int64_t value) {
    const auto element = static_cast<std::uint8_t>(value);
    sets[node][element / 64U] |= std::uint64_t{1} << (element % 64U);
}

bool overlap(int x, int y) {
    return ((sets[x][0] & sets[y][0]) | (sets[x][1] & sets[y][1]) | (sets[x][2] & sets[y][2]) |
            (sets[x][3] & sets[y][3])) != 0;
}

} // namespace

int main() {
    (void)next_value();
    const auto groups = static_cast<int>(next_value());
    if (groups < 0 || groups > most - 2) {
        return 1;
    }
    for (int g = 0; g < groups; ++g) {
        for (std::int64_t k = next_value(); k > 0; --k) {
            add(g, next_value());
        }
    }
    const std::int64_t a = next_value();
    const std::int64_t b = next_value();
    const int start = groups;
    const int end = groups + 1;
    add(start, a);
    add(end, b);
    const int nodes = groups + 2;
    for (int n = 0; n < nodes; ++n) {
        distance[n] = -1;
    }
    distance[start] = 0;
    int head = 0;
    int tail = 0;
    queue[tail++] = start;
    while (head < tail) {
        const int n = queue[head++];
        for (int m = 0; m < nodes; ++m) {
            // The two ends meet directly only when their values are equal.
            const bool joined =
                (n == start && m == end) || (n == end && m == start) ? a == b : overlap(n, m);
            if (distance[m] < 0 && joined) {
                distance[m] = distance[n] + 1;
                queue[tail++] = m;
            }
        }
    }
    const int d = distance[end];
    const int answer = d < 0 ? -1 : a == b ? 0 : d - 2;
    return std::printf("%d\r\n", answer) > 0 ? 0 : 1;
}
