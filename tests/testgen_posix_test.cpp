// testgen where only Linux has the means to test it: a clock stopped at a
// chosen second, and files that the system refuses.
#include "suite.h"

using namespace suite;

namespace {

// Runs testgen with the clock stopped at `second`.
testing_support::Outcome testgen_at(const fs::path& dir, const std::string& second,
                                    const std::vector<std::string>& args = {}) {
    return testing_support::run(TESTGEN, args, "", dir,
                                {"LD_PRELOAD=" FIXED_CLOCK_LIBRARY, "FIXED_CLOCK=" + second,
                                 "ASAN_OPTIONS=verify_asan_link_order=0"});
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

TEST(TestgenClock, OneSecondOneSuite) {
    // Arguments change nothing, and the clock's second decides the suite.
    auto first = testing_support::fresh_folder();
    auto again = testing_support::fresh_folder();
    auto later = testing_support::fresh_folder();
    EXPECT_EQ(testgen_at(first, "1766304000").status, 0);
    EXPECT_EQ(testgen_at(again, "1766304000", {"-h", "Varns.test.99"}).status, 0);
    EXPECT_EQ(testgen_at(later, "1766304001").status, 0);
    Folder suite = contents(first);
    check_suite(suite);
    EXPECT_EQ(contents(again), suite);
    EXPECT_NE(contents(later), suite);
    for (const auto& dir : {first, again, later}) {
        fs::remove_all(dir);
    }
}
