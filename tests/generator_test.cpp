/*
 * Checks the generator's parts one by one, from the best deletion of a digit, the clock and the
 * random draws up to whole suites. Expected values come from tables, from a second computation
 * (plain_deletion) or from the suites file shared with other runners. The generator keeps its
 * input, answer, random state and suite outside its functions, so each test sets what it depends
 * on first: seed() goes before every build_pool() whose result is looked at.
 */
#include "cases.h"
#include "clock.h"
#include "deletion.h"
#include "generator_varniv.h"
#include "platform.h"
#include "random.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>

using namespace testgen;

namespace {

// Wraps the generator's calling convention, a value put in one variable and an answer left in
// another, as a plain function.
std::int32_t deletion_of(std::int32_t value) {
    n = value;
    best_deletion();
    return maxnew;
}

// Stands in for the wait between attempts, so that thousands of suites can be built without delay.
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

// A number of two digits or more can always lose its last digit and keep a leading digit that is
// not 0, so the best answer is exactly one digit shorter: 10 gives 1, not 0. ASSERT stops at the
// first bad value rather than report up to 99990 of them.
TEST(BestDeletion, EveryValueOfTheSuiteRange) {
    for (std::int32_t value = 10; value <= 99999; ++value) {
        std::int32_t answer = deletion_of(value);
        ASSERT_EQ(answer, plain_deletion(value)) << value;
        ASSERT_EQ(std::to_string(answer).size() + 1, std::to_string(value).size()) << value;
    }
}

TEST(Clock, WindowsFileTimes) {
    struct Case {
        std::uint64_t file_time; // 100 ns since 1601
        std::int64_t seconds;    // since 1970
    };
    // A second is 10000000 units, so 9999999 units past the epoch still count as second 0. The
    // epoch is 11644473600 seconds after 1601, which is why file time 0 comes out negative.
    constexpr std::uint64_t epoch = 116444736000000000; // 1970-01-01 in a file time
    const Case cases[] = {
        {epoch, 0},
        {epoch + 9999999, 0},
        {epoch + 10000000, 1},
        {epoch - 10000000, -1},
        {epoch + 17672256000000000, 1767225600},              // 2026-01-01
        {epoch + 21474836470000000, 2147483647},              // 2038-01-19 03:14:07
        {epoch + 21474836480000000, 2147483648},              // a second later
        {epoch + 42949672970000000, 4294967297},              // 2106, past 32 bits
        {0, -11644473600},                                    // 1601
        {18446744073709551615U, 1844674407370 - 11644473600}, // the last file time
    };
    for (const Case& c : cases) {
        EXPECT_EQ(seconds_since_1970(c.file_time), c.seconds) << c.file_time;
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
        // A mark that shows whether a refused text leaves the caller's value alone.
        // 18446744073709551616 is 2^64, which would wrap to 0 if the overflow went unnoticed.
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
    // The rows fit the sum of four draws, taken modulo 99990 and raised by 10, which keeps values
    // within 10 to 99999. The last row: 41 + 18467 + 6334 + 26500 = 51342, giving 51352.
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
    // Named so that it lives until the test ends; an unnamed temporary would be gone before the
    // first pause.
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
    // An empty file would otherwise let the loop pass without checking anything.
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
    // build_pool() returns its number of attempts; as many attempts as there are random values
    // means that no repeat was met, so the next seed is tried.
    do {
        seed(++second);
    } while (build_pool(no_pause) == suite_size - fixed_values.size());
    // The search has used up this seed's draws; seeding again replays the same suite, repeat
    // included, this time with the pauses counted.
    seed(second);
    pauses = 0;
    std::size_t attempts = build_pool(count_pause);
    EXPECT_GT(attempts, suite_size - fixed_values.size());
    EXPECT_EQ(pauses, attempts);
    EXPECT_EQ(tests.size(), suite_size);
}

// Going by the table of attempts, a value has fewer than five digits when its sum is below 9990,
// which is rare, or from 99990 to 109979, in the upper tail of the bell. The seeds are fixed, so
// the shares come out the same on every run and the tolerances cannot fail by chance.
TEST(Pool, LengthsOfRandomValues) {
    // Four 15-bit draws make a bell over five-digit values; a uniform
    // spread would give only about 90 % of them five digits.
    std::map<std::size_t, double> share;
    double total = 0;
    for (std::uint32_t second = 1; second <= 2000; ++second) {
        seed(second);
        build_pool(no_pause);
        for (std::int32_t v : tests) {
            // The fixed values stand in every suite and would distort the shares.
            if (std::find(fixed_values.begin(), fixed_values.end(), v) == fixed_values.end()) {
                share[std::to_string(v).size()] += 1;
                total += 1;
            }
        }
    }
    // Until here share holds counts; only the division by total makes them shares.
    EXPECT_NEAR(share[5] / total, 0.973, 0.004);
    EXPECT_NEAR(share[4] / total, 0.023, 0.003);
    EXPECT_NEAR(share[3] / total, 0.004, 0.0015);
}
