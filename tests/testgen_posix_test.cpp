// testgen where only Linux has the means to test it: a clock stopped at a
// chosen second, files that the system refuses or that stall, the umask,
// and the real pause.
#include "cases.h"
#include "generator_varniv.h"
#include "preload.h"
#include "random.h"
#include "suite.h"

#include <chrono>

#include <sys/stat.h>

using namespace suite;

namespace {

// Runs testgen with the clock stopped at `second`.
testing_support::Outcome testgen_at(const fs::path& dir, const std::string& second) {
    return testing_support::run(
        TESTGEN, {}, "", dir,
        testing_support::preloading(FIXED_CLOCK_LIBRARY,
                                    {"FIXED_CLOCK=" + second, "SOURCE_DATE_EPOCH"}));
}

} // namespace

TEST(TestgenFaults, EachFailedFileIsReportedAndTheRestWritten) {
    auto dir = fs::path(testing_support::fresh_folder());
    fs::create_directory(dir / "Varns.test.07");
    fs::create_symlink("/dev/full", dir / "Varns.test.03");
    auto outcome = testing_support::run(TESTGEN, {}, "", dir);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "testgen: Varns.test.03: No space left on device\n"
                           "testgen: Varns.test.07: Is a directory\n");
    int written = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.is_regular_file() && !entry.is_symlink()) {
            std::string text = testing_support::read_file(entry.path());
            EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << entry.path();
            ++written;
        }
    }
    EXPECT_EQ(written, 48);
    EXPECT_EQ(testing_support::read_file(dir / "Varns.test.01"), "10\r\n1\r\n");
    EXPECT_EQ(testing_support::read_file(dir / "Varns.test.50"), "99999\r\n9999\r\n");
    fs::remove_all(dir);
}

TEST(TestgenClock, TheClocksSecondDecidesTheSuite) {
    // The clock read as 64 bits: seconds past 2038 and past 2^32 seed with
    // their low 32 bits on 32-bit builds too.
    const auto suites = cases::load_suites(TESTGEN_SUITES);
    ASSERT_FALSE(suites.empty());
    for (const auto& [second, values] : suites) {
        auto dir = testing_support::fresh_folder();
        EXPECT_EQ(testgen_at(dir, std::to_string(second)).status, 0) << second;
        EXPECT_EQ(contents(dir), folder_for(values)) << second;
        fs::remove_all(dir);
    }
}

TEST(TestgenFaults, AWriteThatMovesNothingIsAnIOError) {
    auto dir = testing_support::fresh_folder();
    auto outcome = testing_support::run(
        TESTGEN, {}, "", dir,
        testing_support::preloading(STALLED_WRITE_LIBRARY, {"STALLED_WRITE_FROM=3"}));
    EXPECT_EQ(outcome.status, 1);
    std::string expected;
    for (int i = 1; i <= 50; ++i) {
        expected += "testgen: " + name_of(i) + ": Input/output error\n";
    }
    EXPECT_EQ(outcome.err, expected);
    fs::remove_all(dir);
}

TEST(TestgenFiles, PermissionsFollowTheUmask) {
    auto dir = testing_support::fresh_folder();
    mode_t old = umask(002);
    auto outcome = testing_support::run(TESTGEN, {}, "", dir);
    umask(old);
    EXPECT_EQ(outcome.status, 0);
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        EXPECT_EQ(entry.status().permissions(), fs::perms::owner_read | fs::perms::owner_write |
                                                    fs::perms::group_read | fs::perms::group_write |
                                                    fs::perms::others_read)
            << entry.path();
        ++files;
    }
    EXPECT_EQ(files, 50);
    fs::remove_all(dir);
}

TEST(TestgenClock, EveryAttemptPausesTenMilliseconds) {
    // The attempts that the second takes, counted in this process, give a
    // lower bound for the run; the upper bound is the benchmark's business.
    const std::uint32_t second = 1766304000;
    testgen::seed(second);
    const std::size_t attempts = testgen::build_pool([] {});
    auto dir = testing_support::fresh_folder();
    auto began = std::chrono::steady_clock::now();
    EXPECT_EQ(
        testing_support::run(TESTGEN, {}, "", dir, {"SOURCE_DATE_EPOCH=" + std::to_string(second)})
            .status,
        0);
    auto took = std::chrono::steady_clock::now() - began;
    EXPECT_GE(took, attempts * std::chrono::milliseconds(10)) << attempts << " attempts";
    fs::remove_all(dir);
}
