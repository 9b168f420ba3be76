// testgen where only a POSIX system has the means to test it: a clock
// stopped at a chosen second, files that the system refuses, limits or
// stalls, a standard error whose reader has gone, writes that fail, memory
// that runs out, the umask, and the real pause.
#include "cases.h"
#include "child.h"
#include "failed-io.h"
#include "generator_varniv.h"
#include "pipes.h"
#include "pool.h"
#include "preload.h"
#include "random.h"
#include "suite.h"

#include <chrono>
#include <csignal>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace suite;

namespace {

// Runs testgen with the clock stopped at `second`.
testing_support::Outcome testgen_at(const fs::path& dir, const std::string& second) {
    return testing_support::run(
        TESTGEN, {}, "", dir,
        testing_support::preloading(FIXED_CLOCK_LIBRARY,
                                    {"FIXED_CLOCK=" + second, "SOURCE_DATE_EPOCH"}));
}

// A second whose suite the tests below work out for themselves.
constexpr std::uint64_t some_second = 1767225600;
const std::string at_some_second = "SOURCE_DATE_EPOCH=" + std::to_string(some_second);

using testing_support::drain;

// testgen started as `child` says, at some_second in a fresh folder with
// its standard error a pipe; several may run at once.
struct Started {
    pid_t pid;
    int err; // the read end of the pipe
    fs::path dir;
};
Started start_at_some_second(testing_support::Child child) {
    int err[2];
    if (!testing_support::make_pipe(err)) {
        throw std::runtime_error("cannot make a pipe");
    }
    Started started{.pid = -1, .err = err[0], .dir = testing_support::fresh_folder()};
    child.program = TESTGEN;
    child.err = err[1];
    child.dir = started.dir;
    child.env.push_back(at_some_second);
    started.pid = testing_support::start(child);
    close(err[1]);
    return started;
}

// What a started testgen did, once it has ended; its folder is removed.
struct Finished {
    int status;
    std::string messages;
    Folder files;
};
Finished finish(const Started& started) {
    Finished finished{};
    finished.messages = drain(started.err);
    finished.status = testing_support::status_of(started.pid);
    finished.files = contents(started.dir);
    fs::remove_all(started.dir);
    return finished;
}

// What testgen did under the limits of `child`.
Finished under_limits(const testing_support::Child& child) {
    return finish(start_at_some_second(child));
}

} // namespace

TEST(TestgenClock, TheClocksSecondDecidesTheSuite) {
    if (!testing_support::can_preload) {
        GTEST_SKIP() << testing_support::no_preload;
    }
    // The clock read as 64 bits: seconds past 2038 and past 2^32 seed with
    // their low 32 bits on 32-bit builds too.
    const auto suites = cases::load_suites(TESTGEN_SUITES);
    ASSERT_FALSE(suites.empty());
    for (const auto& [second, values] : suites) {
        const testing_support::Scratch dir;
        EXPECT_EQ(testgen_at(dir, std::to_string(second)).status, 0) << second;
        EXPECT_EQ(contents(dir), folder_for(values)) << second;
    }
}

TEST(TestgenFiles, PermissionsFollowTheUmask) {
    const testing_support::Scratch dir;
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
}

TEST(TestgenClock, EveryAttemptPausesTenMilliseconds) {
    // The attempts that the second takes, counted in this process, give a
    // lower bound for the run; the upper bound is the benchmark's business.
    const std::uint32_t second = 1766304000;
    testgen::seed(second);
    const std::size_t attempts = testgen::build_pool([] {});
    const testing_support::Scratch dir;
    auto began = std::chrono::steady_clock::now();
    EXPECT_EQ(
        testing_support::run(TESTGEN, {}, "", dir, {"SOURCE_DATE_EPOCH=" + std::to_string(second)})
            .status,
        0);
    auto took = std::chrono::steady_clock::now() - began;
    EXPECT_GE(took, attempts * std::chrono::milliseconds(10)) << attempts << " attempts";
}

TEST(TestgenFaults, AMessageThatCannotBeWrittenIsAllThatIsLost) {
    // Standard error is a pipe whose reader has gone, and the first file
    // cannot be made: the message is lost, the other 49 files are written.
    const testing_support::Scratch dir;
    fs::create_directory(dir / "Varns.test.01");
    int err[2];
    ASSERT_TRUE(testing_support::make_pipe(err));
    close(err[0]);
    testing_support::Child child{
        .program = TESTGEN, .err = err[1], .dir = dir, .env = {at_some_second}};
    const pid_t pid = testing_support::start(child);
    close(err[1]);
    EXPECT_EQ(testing_support::status_of(pid), 1);
    Folder expected = folder_for(values_of_second(some_second));
    expected["Varns.test.01"] = "(not a file)";
    EXPECT_EQ(contents(dir), expected);
}

TEST(TestgenFaults, ANonBlockingStandardErrorIsWaitedOn) {
    // Every file's name is taken by a folder, and standard error is a
    // non-blocking pipe that is full when the first message comes (after
    // the pauses of the pool): each message must wait for room, none be
    // dropped.
    const testing_support::Scratch dir;
    std::string messages;
    for (int i = 1; i <= 50; ++i) {
        fs::create_directory(dir / name_of(i));
        messages += "testgen: " + name_of(i) + ": Is a directory\n";
    }
    int err[2];
    ASSERT_TRUE(testing_support::make_pipe(err));
    ASSERT_EQ(fcntl(err[1], F_SETFL, O_NONBLOCK), 0);
    const std::string filler = testing_support::fill(err[1]);
    testing_support::Child child{
        .program = TESTGEN, .err = err[1], .dir = dir, .env = {at_some_second}};
    const pid_t pid = testing_support::start(child);
    close(err[1]);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const std::string got = drain(err[0]);
    ASSERT_EQ(got.substr(0, filler.size()), filler);
    EXPECT_EQ(got.substr(filler.size()), messages);
    EXPECT_EQ(testing_support::status_of(pid), 1);
}

TEST(TestgenFaults, AFileSizeLimitFailsTheFilesThatExceedIt) {
    // The limit is per file: under 10 bytes the files of two- and
    // three-digit values are written whole, the longer ones fail with what
    // fitted and are named; under 0 every file fails. Standard error is a
    // pipe, which no such limit reaches.
    const auto values = values_of_second(some_second);
    for (long limit : {0L, 10L}) {
        const Finished run = under_limits({.file_size_limit = limit});
        EXPECT_EQ(run.status, 1) << "limit " << limit;
        Folder expected;
        std::string named;
        for (std::size_t i = 0; i < values.size(); ++i) {
            const std::string name = name_of(static_cast<int>(i) + 1);
            const std::string bytes = file_for(values[i]);
            expected[name] = bytes.substr(0, static_cast<std::size_t>(limit));
            if (bytes.size() > static_cast<std::size_t>(limit)) {
                named += "testgen: " + name + ": File too large\n";
            }
        }
        EXPECT_EQ(run.messages, named) << "limit " << limit;
        EXPECT_EQ(run.files, expected) << "limit " << limit;
    }
}

TEST(TestgenFaults, MemoryShortFromTheStartIsReported) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer maps more memory than any such limit leaves";
#else
    if (!testing_support::launcher().empty()) {
        GTEST_SKIP() << "the limit would bound the emulator that runs testgen";
    }
    if (PROGRAMS_STATIC) {
        GTEST_SKIP() << "linked statically, testgen cannot start under a limit that leaves it "
                        "no memory: there is no such limit to test";
    }
    // Under a small enough data limit the system cannot even load testgen;
    // a little more, and testgen runs but finds no memory at all, so that
    // not even an exception could be made; more still, and it runs whole.
    // The middle band must end with the message, never abort.
    const Folder whole = folder_for(values_of_second(some_second));
    int short_of_memory = 0;
    bool ran = false;
    for (long limit = 16L << 10; !ran && limit <= 16L << 20; limit += 16L << 10) {
        const auto [status, messages, files] = under_limits({.data_limit = limit});
        if (status == 0) {
            ran = true;
            EXPECT_EQ(files, whole) << "limit " << limit;
        } else if (messages.rfind("testgen: ", 0) == 0) {
            ++short_of_memory;
            EXPECT_EQ(status, 1) << "limit " << limit;
            EXPECT_EQ(messages, "testgen: out of memory\n") << "limit " << limit;
            EXPECT_TRUE(files.empty()) << "limit " << limit;
        } else {
            EXPECT_NE(status, 128 + SIGABRT) << "limit " << limit << ": " << messages;
            EXPECT_TRUE(files.empty()) << "limit " << limit;
        }
    }
    EXPECT_TRUE(ran);
    EXPECT_GT(short_of_memory, 0);
#endif
}

TEST(TestgenFaults, MemoryRunsOutOnlyBeforeAnyFileIsTouched) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's allocator stands in front of a preloaded one";
#else
    if (!testing_support::can_preload) {
        GTEST_SKIP() << testing_support::no_preload;
    }
    // Each allocation fails in turn, until the count passes the last one
    // that testgen makes. A failure must leave the folder as it was: the
    // message, status 1, no file. A run takes its pauses, so a few go at
    // once; they are all started from this thread, since an emulator that
    // runs the test may deadlock a child forked while other threads run.
    const Folder whole = folder_for(values_of_second(some_second));
    constexpr int at_once = 16;
    int failed = 0;
    bool passed_the_last = false;
    for (int first = 1; !passed_the_last && first < 2000; first += at_once) {
        std::vector<Started> runs;
        for (int which = first; which < first + at_once; ++which) {
            runs.push_back(start_at_some_second(
                {.env = testing_support::preloading(
                     FAILING_ALLOCATION_LIBRARY, {"FAIL_ALLOCATION=" + std::to_string(which)})}));
        }
        for (int which = first; which < first + at_once; ++which) {
            const Finished seen = finish(runs[static_cast<std::size_t>(which - first)]);
            if (seen.status == 0 && !passed_the_last) {
                passed_the_last = true;
                EXPECT_GT(failed, 0) << "no allocation failed";
            }
            if (passed_the_last) {
                EXPECT_EQ(seen.status, 0) << "allocation " << which;
                EXPECT_EQ(seen.files, whole) << "allocation " << which;
            } else {
                ++failed;
                EXPECT_EQ(seen.status, 1) << "allocation " << which;
                EXPECT_EQ(seen.messages, "testgen: out of memory\n") << "allocation " << which;
                EXPECT_TRUE(seen.files.empty()) << "allocation " << which;
            }
        }
    }
    EXPECT_TRUE(passed_the_last);
#endif
}

TEST(TestgenFaults, AFailedWriteEndsWithStatus1) {
    // The usage and the version, said on standard error, and the files,
    // whose failures are named one by one.
    std::string lost;
    for (int i = 1; i <= 50; ++i) {
        lost += "testgen: " + name_of(i) + ": Input/output error\n";
    }
    using failed_io::Failure;
    const std::vector<failed_io::Row> rows = {
        {TESTGEN,
         {"--help"},
         1,
         Failure::full,
         1,
         "",
         "testgen: standard output: No space left on device\n"},
        {TESTGEN,
         {"--version"},
         1,
         Failure::gone,
         1,
         "",
         "testgen: standard output: Broken pipe\n"},
        {TESTGEN,
         {"--version"},
         1,
         Failure::limit,
         1,
         "",
         "testgen: standard output: File too large\n"},
        {TESTGEN, {}, 3, Failure::nothing, 1, "", lost},
    };
    failed_io::play_all(rows);
}
