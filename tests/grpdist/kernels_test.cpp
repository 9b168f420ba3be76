// The scans of group values that the kernel tables have, against what they
// stand for: on buffers like the reader's, each must take exactly the plain
// values that lie before where it stops, and on text with nothing unusual
// in it stop only where the data or the count of values runs out. Whole
// runs cannot show a value read as the wrong element when the group also
// holds the right one; this shows every mark. The shortest-path passes are
// held against the plain one too.
#include "draws.h"
#include "kernels.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

constexpr std::size_t buffer_size = 128;

bool separator(unsigned char c) {
    return c <= ' ' && c != 26;
}

struct Buffer {
    std::array<unsigned char, buffer_size + grpdist::scan_reach> bytes{};
    std::size_t end = 0;
};

// Checks one call of `scan` from `at` with `most`; `clean` says the text
// holds only separators and values of one to eight digits.
void check(const grpdist::Kernels& kernels, const Buffer& b, std::size_t at, std::int32_t most,
           bool clean) {
    std::array<unsigned char, 256> seen{};
    std::size_t stop = at;
    const std::int32_t taken = kernels.scan(b.bytes.data(), stop, b.end, seen.data(), most);
    const std::string text(b.bytes.begin(), b.bytes.begin() + static_cast<long>(b.end));
    const auto where = std::string(kernels.name) + ", text \"" + text + "\" from " +
                       std::to_string(at) + ", most " + std::to_string(most) + ", stopped at " +
                       std::to_string(stop);
    ASSERT_LE(taken, most) << where;
    ASSERT_GE(stop, at) << where;
    ASSERT_LE(stop, b.end) << where;

    // The values between at and stop, read by the rules: each a run of
    // digits that a separator inside the data ends.
    std::array<unsigned char, 256> expected{};
    std::int32_t values = 0;
    std::size_t p = at;
    while (p < stop) {
        if (separator(b.bytes[p])) {
            ++p;
            continue;
        }
        std::size_t q = p;
        std::uint32_t value = 0;
        while (q < b.end && b.bytes[q] >= '0' && b.bytes[q] <= '9') {
            value = value * 10 + (b.bytes[q++] - '0');
        }
        ASSERT_TRUE(q > p && q - p <= 8 && q < b.end && separator(b.bytes[q]) && q <= stop)
            << where << ": took the token at " << p;
        expected[value & 255U] = 1;
        ++values;
        p = q;
    }
    EXPECT_EQ(taken, values) << where;
    EXPECT_EQ(seen, expected) << where;

    if (clean && taken < most) {
        // Nothing stopped it but the data's end: only a value that runs
        // into the end may be left, and nothing but separators before it.
        std::size_t q = stop;
        while (q < b.end && separator(b.bytes[q])) {
            ++q;
        }
        for (std::size_t r = q; r < b.end; ++r) {
            EXPECT_FALSE(separator(b.bytes[r])) << where << ": left a whole value";
        }
    }
}

} // namespace

TEST(Scans, TakeExactlyThePlainValuesBeforeWhereTheyStop) {
    int scans = 0;
    for (const grpdist::Kernels& kernels : grpdist::kernel_tables()) {
        if (kernels.scan == nullptr) {
            continue;
        }
        ++scans;
        testing_support::Draws next(2024);
        const std::string separators = std::string(" \t\r\n\0\x1f", 6);
        const std::string unusual = std::string("+-$x\x1a\x7f\x80\xff", 8);
        for (int round = 0; round < 20000; ++round) {
            // A clean text or one with unusual bytes and long values, filled
            // to 128 bytes or ending short of them; the bytes past the end are
            // the last text's, as in the reader's buffer.
            const bool clean = round % 2 == 0;
            static Buffer b;
            b.end = next(4) == 0 ? 1 + next(buffer_size) : buffer_size;
            std::size_t p = 0;
            while (p < b.end) {
                const std::uint32_t kind = next(40);
                if (kind < 15) {
                    b.bytes[p++] = static_cast<unsigned char>(separators[next(6)]);
                } else if (!clean && kind == 15) {
                    b.bytes[p++] = static_cast<unsigned char>(unusual[next(8)]);
                } else {
                    const std::uint32_t most_digits = clean ? 8 : 12;
                    const std::uint32_t digits = next(3) != 0 ? 1 + next(3) : 1 + next(most_digits);
                    for (std::uint32_t d = 0; d < digits && p < b.end; ++d) {
                        b.bytes[p++] = static_cast<unsigned char>('0' + next(10));
                    }
                    if (p < b.end) {
                        b.bytes[p++] = ' ';
                    }
                }
            }
            // Scans start at a value or at the separators before one.
            std::size_t at = next(2) == 0 ? 0 : next(static_cast<std::uint32_t>(b.end));
            while (at > 0 && !separator(b.bytes[at - 1])) {
                --at;
            }
            const auto most = static_cast<std::int32_t>(next(3) == 0 ? 1 + next(40) : 100000);
            check(kernels, b, at, most, clean);
            if (HasFatalFailure()) {
                return;
            }
        }
    }
    // This test is built only where the build has the scans, and every
    // CPU that runs such a build has one of them.
    EXPECT_GT(scans, 0);
}

TEST(ShortestPaths, EveryTableAsThePlainPass) {
    // Overlap graphs of every size, from nearly no edges to nearly all, and
    // chains, whose paths are the longest: every table's pass must leave
    // the matrix that the plain one leaves, padding and all.
    testing_support::Draws next(77);
    static grpdist::Distances start;
    static grpdist::Distances plain;
    static grpdist::Distances got;
    for (int round = 0; round < 600; ++round) {
        const int nodes = 2 + static_cast<int>(next(grpdist::max_nodes - 1));
        const std::uint32_t density = 1 + next(100);
        const bool chain = round % 9 == 0;
        for (auto& row : start.row) {
            for (std::uint8_t& entry : row) {
                entry = static_cast<std::uint8_t>(next(256));
            }
        }
        for (int i = 0; i < nodes; ++i) {
            start.row[i][i] = 0;
            for (int j = i + 1; j < nodes; ++j) {
                const bool joined = chain ? j == i + 1 : next(100) < density;
                start.row[i][j] = start.row[j][i] = joined ? 1 : grpdist::INF;
            }
        }
        plain = start;
        grpdist::plain_shortest_paths(plain, nodes);
        for (const grpdist::Kernels& kernels : grpdist::kernel_tables()) {
            got = start;
            kernels.shortest_paths(got, nodes);
            ASSERT_EQ(std::memcmp(got.row, plain.row, sizeof got.row), 0)
                << kernels.name << ", round " << round << ", " << nodes << " nodes";
        }
    }
}
