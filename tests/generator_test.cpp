#include "deletion.h"
#include "generator_varniv.h"
#include "random.h"

#include <gtest/gtest.h>

#include <map>

using namespace testgen;

namespace {

std::int32_t deletion_of(std::int32_t value) {
    n = value;
    best_deletion();
    return maxnew;
}

void no_pause() {}

std::size_t pauses = 0;
void count_pause() {
    ++pauses;
}

} // namespace

TEST(BestDeletion, Table) {
    struct Case {
        std::int32_t value;
        std::int32_t answer;
    };
    const Case cases[] = {
        // the suite's fixed values
        {10, 1},
        {35, 5},
        {65, 6},
        {201, 21}, // the leading 2 deleted leaves 01, which is 1
        {299, 99},
        {2314, 314},
        {12345, 2345},
        {55314, 5534},
        {77700, 7770},
        {98765, 9876},
        {99999, 9999},
        // beyond the suite
        {2147483647, 247483647},
        {1000000000, 100000000},
        {7, 0},
        {0, 0},
        {-5, 0},
        {-2147483647 - 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(deletion_of(c.value), c.answer) << c.value;
        EXPECT_EQ(n, c.value > 0 ? 0 : c.value) << c.value; // consumed only when positive
        EXPECT_EQ(result, 0) << c.value;
        EXPECT_EQ(counter, 0) << c.value;
    }
}

TEST(BestDeletion, EveryValueOfTheSuiteRange) {
    for (std::int32_t value = 10; value <= 99999; ++value) {
        std::int32_t answer = deletion_of(value);
        ASSERT_EQ(answer, plain_deletion(value)) << value;
        ASSERT_EQ(std::to_string(answer).size() + 1, std::to_string(value).size()) << value;
    }
}

TEST(Random, KnownAnswer) {
    seed(1);
    for (std::int32_t expected : {41, 18467, 6334, 26500, 19169}) {
        EXPECT_EQ(draw(), expected);
    }
}

TEST(Random, AttemptExtremes) {
    struct Case {
        std::array<std::int32_t, draws_per_value> draws;
        std::int32_t value;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, 10},
        {{32767, 32767, 32767, 32767}, 31088}, // 131068 folds to 31078
        {{32767, 32767, 32767, 1689}, 10},     // exactly 99990
        {{32767, 32767, 32767, 1688}, 99999},  // the largest value
        {{41, 18467, 6334, 26500}, 51352},     // the first attempt after seed 1
    };
    for (const Case& c : cases) {
        EXPECT_EQ(attempt_value(c.draws), c.value);
    }
}

TEST(Pool, FixedValuesAndSize) {
    seed(1);
    std::size_t attempts = build_pool(no_pause);
    EXPECT_EQ(tests.size(), suite_size);
    EXPECT_GE(attempts, suite_size - fixed_values.size());
    for (std::int32_t v : fixed_values) {
        EXPECT_EQ(tests.count(v), 1U) << v;
    }
    EXPECT_EQ(tests.count(51352), 1U);
    EXPECT_EQ(*tests.begin(), 10);
    EXPECT_EQ(*tests.rbegin(), 99999);
}

TEST(Pool, OneSecondGivesTheSameSuiteOnEveryPlatform) {
    // The suite of 2026-01-01 00:00:00 UTC, as the Linux build wrote it; the
    // Windows build must write the very same.
    const std::set<std::int32_t> expected = {
        10,    35,    65,    201,   299,   2023,  2314,  3776,  12345, 28912, 32098, 32861, 43828,
        46381, 48816, 48905, 49213, 52090, 53257, 53799, 55259, 55314, 55548, 60557, 61693, 61983,
        63061, 64920, 66573, 68085, 68323, 71443, 71614, 71759, 73411, 77204, 77422, 77700, 79944,
        80532, 85931, 89809, 92753, 92876, 95478, 97160, 97230, 98765, 99239, 99999};
    seed(1767225600);
    build_pool(no_pause);
    EXPECT_EQ(tests, expected);
}

TEST(Pool, RepeatsCostAnAttemptAndAPause) {
    // Look for a seed whose suite meets a repeat, then count its pauses.
    std::uint32_t second = 0;
    do {
        seed(++second);
    } while (build_pool(no_pause) == suite_size - fixed_values.size());
    seed(second);
    pauses = 0;
    std::size_t attempts = build_pool(count_pause);
    EXPECT_GT(attempts, suite_size - fixed_values.size());
    EXPECT_EQ(pauses, attempts);
    EXPECT_EQ(tests.size(), suite_size);
}

TEST(Pool, LengthsOfRandomValues) {
    // Four 15-bit draws make a bell over five-digit values; a uniform
    // spread would give only about 90 % of them five digits.
    std::map<std::size_t, double> share;
    double total = 0;
    for (std::uint32_t second = 1; second <= 2000; ++second) {
        seed(second);
        build_pool(no_pause);
        for (std::int32_t v : tests) {
            if (std::find(fixed_values.begin(), fixed_values.end(), v) == fixed_values.end()) {
                share[std::to_string(v).size()] += 1;
                total += 1;
            }
        }
    }
    EXPECT_NEAR(share[5] / total, 0.973, 0.004);
    EXPECT_NEAR(share[4] / total, 0.023, 0.003);
    EXPECT_NEAR(share[3] / total, 0.004, 0.0015);
}
