// testgen as its users run it, in a folder of its own.
#include "cases.h"
#include "commands.h"
#include "pool.h"
#include "suite.h"

#include <algorithm>
#include <chrono>
#include <fstream>

namespace fs = std::filesystem;
using testing_support::read_file;
using namespace suite;

namespace {

// Runs testgen as a child process in a folder made for one run, then compares its exit status, its
// two output streams and the files left behind with what the suite helpers work out in this
// process. A test first puts any old files or obstacles in the folder, then calls run_testgen, and
// reads the folder only after that call has returned. Which suite is due depends on the second
// that seeds it, so a test either fixes the second through SOURCE_DATE_EPOCH and expects exact
// files, or leaves it open and checks what holds for any suite.
testing_support::Outcome run_testgen(const fs::path& dir, const std::vector<std::string>& env = {},
                                     const std::vector<std::string>& args = {}) {
    return testing_support::run(TESTGEN, args, "", dir, env);
}

} // namespace

TEST(Testgen, WritesTheSuite) {
    // The suite is the one that the system's current second seeds.
    const testing_support::Scratch dir;
    const auto now = [] {
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    // The program reads its own second somewhere between these two readings, so both ends are kept
    // and each second from one to the other is a candidate seed.
    const auto before = now();
    // The bare name carries no value, unlike "SOURCE_DATE_EPOCH=", which testgen refuses with
    // status 1.
    auto outcome = run_testgen(dir, {"SOURCE_DATE_EPOCH"});
    const auto after = now();
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "");
    Folder files = contents(dir);
    EXPECT_EQ(files.size(), 50U);
    auto values = check_suite(files);
    EXPECT_EQ(files[name_of(1)], "10\r\n1\r\n");
    EXPECT_EQ(files[name_of(50)], "99999\r\n9999\r\n");
    // The binary search relies on the values being in ascending order, and a value's place gives
    // its file: 10 is found at index 0, hence file 1, and 99999 at index 49, hence file 50.
    for (std::int64_t fixed : {10, 35, 65, 201, 299, 2314, 12345, 55314, 77700, 98765, 99999}) {
        auto rank = std::lower_bound(values.begin(), values.end(), fixed);
        // Guards the dereference below: the search returns the end when every value is smaller
        // than the one sought.
        ASSERT_NE(rank, values.end());
        EXPECT_EQ(*rank, fixed);
        EXPECT_EQ(files[name_of(static_cast<int>(rank - values.begin()) + 1)], file_for(fixed));
    }
    // A run that starts in second 100 and ends in 101 may have been seeded by either, so one match
    // is enough.
    bool seeded_by_now = false;
    for (auto second = before; second <= after && !seeded_by_now; ++second) {
        seeded_by_now = files == folder_for(values_of_second(static_cast<std::uint64_t>(second)));
    }
    EXPECT_TRUE(seeded_by_now) << "no second from " << before << " to " << after;
}

TEST(Testgen, RewritesOldFilesAndTouchesNoOther) {
    const testing_support::Scratch dir;
    const std::string junk(100, 'x');
    // Only the first name belongs to the suite. The others come close to it: a number past 50, a
    // number without its leading zero, and an unrelated name. The junk is longer than a test file,
    // so a file rewritten without being cut short would keep a tail of x's.
    for (const char* name : {"Varns.test.05", "Varns.test.51", "Varns.test.1", "other"}) {
        std::ofstream(dir / name, std::ios::binary) << junk;
    }
    EXPECT_EQ(run_testgen(dir).status, 0);
    Folder files = contents(dir);
    // 50 files of the suite and 3 strangers; Varns.test.05 was replaced, not added.
    EXPECT_EQ(files.size(), 53U);
    files.erase("Varns.test.51");
    files.erase("Varns.test.1");
    files.erase("other");
    check_suite(files);
    for (const char* name : {"Varns.test.51", "Varns.test.1", "other"}) {
        EXPECT_EQ(read_file(dir / name), junk) << name;
    }
}

TEST(Testgen, SourceDateEpochGivesTheSharedSuites) {
    // Each second's suite, file by file; arguments change nothing.
    const auto suites = cases::load_suites(TESTGEN_SUITES);
    ASSERT_FALSE(suites.empty());
    for (const auto& [second, values] : suites) {
        const testing_support::Scratch dir;
        auto outcome = run_testgen(dir, {"SOURCE_DATE_EPOCH=" + std::to_string(second)},
                                   {"-h", "Varns.test.99"});
        EXPECT_EQ(outcome.status, 0) << second;
        EXPECT_EQ(outcome.out + outcome.err, "") << second;
        EXPECT_EQ(contents(dir), folder_for(values)) << second;
    }
}

TEST(Testgen, SourceDateEpochMustBeACountOfSeconds) {
    // In turn: nothing at all, digits with a tail, two signs, a leading space, and 2^64, which is
    // one more than 64 unsigned bits can hold.
    for (const char* value : {"", "12x", "-1", "+5", " 7", "18446744073709551616"}) {
        const testing_support::Scratch dir;
        auto outcome = run_testgen(dir, {std::string("SOURCE_DATE_EPOCH=") + value});
        EXPECT_EQ(outcome.status, 1) << value;
        EXPECT_EQ(outcome.out, "") << value;
        std::string message =
            "testgen: SOURCE_DATE_EPOCH: not a count of seconds: \"" + std::string(value) + "\"";
        // The Windows runtime writes standard error in text mode.
        EXPECT_TRUE(outcome.err == message + "\n" || outcome.err == message + "\r\n")
            << outcome.err;
        // The refusal has to come before the first file is made.
        EXPECT_TRUE(contents(dir).empty()) << value;
    }
}

TEST(TestgenFaults, EachFailedFileIsReportedAndTheRestWritten) {
    // Test file 07 is taken by a folder, and on a POSIX system 03 by a
    // link to the full device; each system words its reasons its own way
    // (Windows says "Access is denied", Wine "Access denied"). Every other
    // file is written whole.
    struct System {
        bool windows;
        const char* full;                // the test file linked to /dev/full, or none
        // Each entry is a whole standard error, and matching one of them suffices. The POSIX row
        // therefore joins both messages in a single string, in file order, while the Windows row
        // holds two alternative wordings.
        std::vector<std::string> errors; // what standard error may hold
        // Of 50 files, two are blocked on POSIX and one on Windows, which leaves 48 and 49.
        std::size_t written;             // the files written whole
    };
    const System systems[] = {
        {false,
         "Varns.test.03",
         {"testgen: Varns.test.03: No space left on device\n"
          "testgen: Varns.test.07: Is a directory\n"},
         48},
        {true,
         nullptr,
         {"testgen: Varns.test.07: Access is denied\r\n",
          "testgen: Varns.test.07: Access denied\r\n"},
         49},
    };
    const System& here = systems[testing_support::windows ? 1 : 0];
    if (here.full != nullptr && !fs::exists("/dev/full")) {
        GTEST_SKIP() << "this system has no /dev/full to stand for a full disk";
    }
    const testing_support::Scratch dir;
    fs::create_directory(dir / "Varns.test.07");
    if (here.full != nullptr) {
        fs::create_symlink("/dev/full", dir / here.full);
    }
    auto outcome = run_testgen(dir);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_TRUE(std::ranges::find(here.errors, outcome.err) != here.errors.end()) << outcome.err;
    std::size_t written = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        // The folder in place of file 07 and the link in place of 03 are not counted. The link
        // needs care because is_regular_file looks at its target.
        if (entry.is_regular_file() && !entry.is_symlink()) {
            const std::string text = read_file(entry.path());
            EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << entry.path();
            ++written;
        }
    }
    EXPECT_EQ(written, here.written);
    EXPECT_EQ(read_file(dir / name_of(1)), "10\r\n1\r\n");
    EXPECT_EQ(read_file(dir / name_of(50)), "99999\r\n9999\r\n");
}

TEST(Testgen, CommandLines) {
    // --help and --version touch no file; every other argument is ignored,
    // but for "/?" on Windows, which asks for help there.
    auto rows = commands::testgen();
    rows.push_back(
        {{"/?"}, testing_support::windows ? "Usage: testgen\n..." : "", !testing_support::windows});
    for (const commands::TestgenRow& row : rows) {
        std::string what = "testgen";
        for (const auto& a : row.args) {
            what += " " + a;
        }
        const testing_support::Scratch dir;
        // An old file 07 shows which way the run went: a run that writes must replace it, and one
        // that only prints must leave it as the sole file, still holding "old".
        std::ofstream(dir / name_of(7), std::ios::binary) << "old";
        auto outcome = run_testgen(dir, {}, row.args);
        EXPECT_EQ(outcome.status, 0) << what;
        EXPECT_TRUE(commands::matches(outcome.out, row.out, testing_support::line_end))
            << what << ": " << cases::shown(outcome.out);
        EXPECT_EQ(outcome.err, "") << what;
        const Folder files = contents(dir);
        if (row.writes) {
            // No second is fixed for these runs, so the files are checked as a suite and not
            // against exact values.
            check_suite(files);
        } else {
            EXPECT_EQ(files, (Folder{{name_of(7), "old"}})) << what;
        }
    }
}
