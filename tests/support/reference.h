// A plain solver of grpdist's instances, kept apart from the program: the
// tests hold the program's answers against it, and the wall-time benchmark
// times the program against it. It reads decimal values alone (no "$", no
// end-of-file mark, no checks), a byte at a time from `next`, which gives
// -1 at the end, and answers by a breadth-first search over the groups.
// The tests also read an instance with it, to hold what grpdist says of
// one against.
#pragma once

#include <cstdint>
#include <optional>

namespace reference {

// An instance as the reference reads it: group g's elements, a bit each
// as in grpdist, in sets[g - 1].
struct Instance {
    static constexpr int most = 102; // groups, and the two ends
    int groups = 0;
    std::uint64_t sets[most][4] = {};
    std::int64_t start = 0;
    std::int64_t end = 0;

    [[nodiscard]] bool holds(int g, int element) const {
        const auto e = static_cast<unsigned>(element);
        return (sets[g - 1][e / 64U] >> (e % 64U) & 1U) != 0;
    }
};

// The instance, or nothing for a group count outside 0 to 100.
template <typename NextByte> std::optional<Instance> read(NextByte next) {
    const auto value = [&next] {
        int c = next();
        while (c >= 0 && c <= ' ') {
            c = next();
        }
        const bool negative = c == '-';
        if (negative) {
            c = next();
        }
        std::int64_t v = 0;
        for (; c >= '0' && c <= '9'; c = next()) {
            v = v * 10 + (c - '0');
        }
        return negative ? -v : v;
    };
    Instance in;
    const auto add = [&in](int node, std::int64_t v) {
        const auto element = static_cast<std::uint8_t>(v);
        in.sets[node][element / 64U] |= std::uint64_t{1} << (element % 64U);
    };
    (void)value();
    const std::int64_t groups = value();
    if (groups < 0 || groups > Instance::most - 2) {
        return std::nullopt;
    }
    in.groups = static_cast<int>(groups);
    for (int g = 0; g < in.groups; ++g) {
        for (std::int64_t k = value(); k > 0; --k) {
            add(g, value());
        }
    }
    in.start = value();
    in.end = value();
    add(in.groups, in.start);
    add(in.groups + 1, in.end);
    return in;
}

// The answer to `in`.
inline int answer(const Instance& in) {
    constexpr int most = Instance::most;
    const auto& sets = in.sets;
    const auto overlap = [&sets](int x, int y) {
        return ((sets[x][0] & sets[y][0]) | (sets[x][1] & sets[y][1]) | (sets[x][2] & sets[y][2]) |
                (sets[x][3] & sets[y][3])) != 0;
    };
    const std::int64_t a = in.start;
    const std::int64_t b = in.end;
    const int start = in.groups;
    const int end = start + 1;
    const int nodes = start + 2;
    int distance[most];
    int queue[most];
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
    return d < 0 ? -1 : a == b ? 0 : d - 2;
}

// The answer, or nothing for a group count outside 0 to 100.
template <typename NextByte> std::optional<int> answer(NextByte next) {
    const std::optional<Instance> in = read(next);
    if (!in) {
        return std::nullopt;
    }
    return answer(*in);
}

} // namespace reference
