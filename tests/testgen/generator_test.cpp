/*
 * Checks the generator's parts inside the test process: digit deletion, parsing of seconds, random
 * draws, pauses, the pool of values and the writing of files. Several parts work through shared
 * globals: seed() sets where the draws begin, build_pool() fills tests from them, and
 * write_suite() writes what tests holds. A test therefore has to set the state it relies on before
 * it calls them.
 */
#include "cases.h"
#include "clock.h"
#include "deletion.h"
#include "generator_varniv.h"
#include "platform.h"
#include "program.h"
#include "random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace testgen;

namespace {

// best_deletion() takes its input from the global n and leaves its result in the global maxnew, so
// this wraps the three steps as one call.
std::int32_t deletion_of(std::int32_t value) {
    n = value;
    best_deletion();
    return maxnew;
}

void no_pause() {}

// A global because the callback takes no arguments; a test must zero it before counting.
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
    // The last value is written as a subtraction because 2147483648 does not fit an int, so the
    // minimum cannot be written as one negated literal.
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
        // The answer is exactly one digit shorter even when a deletion exposes a leading zero: 201
        // can become 01, but 21 is larger and keeps two digits.
        ASSERT_EQ(std::to_string(answer).size() + 1, std::to_string(value).size()) << value;
    }
}

TEST(Clock, SecondsFromTheEnvironment) {
    struct Case {
        const char* text;
        bool valid;
        std::uint64_t seconds;
    };
    const Case cases[] = {
        {"0", true, 0},
        {"1767225600", true, 1767225600},
        {"007", true, 7},
        {"18446744073709551615", true, 18446744073709551615U},
        // not a count of seconds
        {"", false, 0},
        {"18446744073709551616", false, 0},
        {"99999999999999999999", false, 0},
        {"-1", false, 0},
        {"+1", false, 0},
        {"12x", false, 0},
        {" 12", false, 0},
        {"12 ", false, 0},
        {"1.5", false, 0},
        {"0x10", false, 0},
    };
    for (const Case& c : cases) {
        // The starting value is a marker: a rejected text must leave it untouched, which the
        // second check below verifies.
        std::uint64_t seconds = 12345;
        EXPECT_EQ(parse_seconds(c.text, seconds), c.valid) << '"' << c.text << '"';
        EXPECT_EQ(seconds, c.valid ? c.seconds : 12345) << '"' << c.text << '"';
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
    // The four draws are summed, reduced modulo 99990 and raised by 10. In the second case 131068
    // - 99990 = 31078, which gives 31088; a sum of 99989 stays whole and gives 99999.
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

TEST(Pause, NeverEndsBeforeTenMilliseconds) {
    // A lower bound, which a busy machine cannot break; how little more the
    // pauses take is the benchmark's business.
    using std::chrono::steady_clock;
    // Declared ahead of the loop so that it lives through all the pauses.
    const testgen::platform::Pacing pacing;
    for (int i = 0; i < 50; ++i) {
        const auto began = steady_clock::now();
        testgen::platform::pause();
        const auto took = steady_clock::now() - began;
        EXPECT_GE(took, std::chrono::milliseconds(10)) << "pause " << i;
    }
}

TEST(Pool, SharedSuites) {
    // The suites that every build must write for these seconds.
    const auto suites = cases::load_suites(TESTGEN_SUITES);
    // Without this, an empty list would let the loop below pass without checking anything.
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
    // With no repeat, build_pool() makes one attempt for each value beyond the fixed ones, so the
    // loop ends at the first seed that needs a different number.
    do {
        seed(++second);
    } while (build_pool(no_pause) == suite_size - fixed_values.size());
    // The search has used up draws, so the same seed is set again to replay the suite it found.
    seed(second);
    pauses = 0;
    std::size_t attempts = build_pool(count_pause);
    EXPECT_GT(attempts, suite_size - fixed_values.size());
    EXPECT_EQ(pauses, attempts);
    EXPECT_EQ(tests.size(), suite_size);
}

TEST(Suite, OneFileForEachValueHeld) {
    // However many values tests holds, one file each, numbered in order.
    const auto here = std::filesystem::current_path();
    // Declared after the saved path, and the working folder is put back before any check, so the
    // scratch is no longer the current folder when it is removed.
    const testing_support::Scratch dir;
    std::filesystem::current_path(dir);
    // Given out of order on purpose: the files follow ascending values, so 201 belongs in the
    // second one, after 10.
    tests = {201, 10, 99999};
    const int status = write_suite();
    std::filesystem::current_path(here);
    EXPECT_EQ(status, 0);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory iterator promises no order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Varns.test.01", "Varns.test.02", "Varns.test.03"}));
    {
        std::ifstream second(dir / "Varns.test.02", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(second), {}), "201\r\n21\r\n");
    }
}
