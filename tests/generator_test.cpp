#include "cases.h"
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

TEST(Pool, SharedSuites) {
    // The suites that every build must write for these seconds.
    const auto suites = cases::load_suites(TESTGEN_SUITES);
    ASSERT_FALSE(suites.empty());
    for (const auto& [second, values] : suites) {
        seed(static_cast<std::uint32_t>(second));
        build_pool(no_pause);
        EXPECT_EQ(std::vector<std::int32_t>(tests.begin(), tests.end()), values) << second;
    }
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
