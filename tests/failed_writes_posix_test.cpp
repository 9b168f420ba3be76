// What both programs make of a write that fails, on every path that writes:
// a reader gone, a file grown past its size limit, a full device, and a
// write that moves nothing and reports nothing. A run, the usage, the
// version, a report of --check and a complaint each end with the code of
// the write that failed, never killed by a signal; a refusal of the command
// line ends with 2 whether its complaint is written or not.
#include "child.h"
#include "commands.h"
#include "pipes.h"
#include "preload.h"
#include "program.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

enum class Failure {
    gone,    // a pipe whose reader has gone
    limit,   // a file, under a file size limit of 0
    full,    // the full device
    nothing, // a file whose writes move nothing (a library of ours)
};

struct Row {
    const char* program;
    std::vector<std::string> args;
    int stream; // the stream that fails: 1 or 2
    Failure failure;
    int status;
    std::string other; // what reaches the other stream, as commands::matches takes it
};

const std::string testgen_lost = [] {
    std::string all;
    for (int i = 1; i <= 50; ++i) {
        all += "testgen: Varns.test." + std::string(i < 10 ? "0" : "") + std::to_string(i) +
               ": Input/output error\n";
    }
    return all;
}();

const std::vector<Row> rows = {
    // A run's answer.
    {GRPDIST, {}, 1, Failure::gone, 32, ""},
    {GRPDIST, {}, 1, Failure::limit, 27, ""},
    {GRPDIST, {}, 1, Failure::full, 28, ""},
    {GRPDIST, {}, 1, Failure::nothing, 5, ""}, // the error line moves nothing too
    // The usage and the version, said on standard error.
    {GRPDIST, {"--help"}, 1, Failure::gone, 32, "grpdist: standard output: Broken pipe\n"},
    {GRPDIST, {"--help"}, 1, Failure::limit, 27, "grpdist: standard output: File too large\n"},
    {GRPDIST,
     {"--help"},
     1,
     Failure::full,
     28,
     "grpdist: standard output: No space left on device\n"},
    {GRPDIST, {"--version"}, 1, Failure::gone, 32, "grpdist: standard output: Broken pipe\n"},
    {GRPDIST, {"--version"}, 1, Failure::full, 28, "..."},
    // A report of --check.
    {GRPDIST, {"--check", "bad.txt"}, 2, Failure::full, 28, ""},
    {GRPDIST, {"--check", "bad.txt"}, 2, Failure::gone, 32, ""},
    // A refusal whose complaint is lost, and complaints of a FILE that
    // cannot be opened.
    {GRPDIST, {"-x"}, 2, Failure::gone, 2, ""},
    {GRPDIST, {"missing.txt"}, 2, Failure::gone, 32, ""},
    {GRPDIST, {"--check", "missing.txt"}, 2, Failure::limit, 27, ""},
    // testgen: its usage and version, and its files, whose failures are
    // named one by one.
    {TESTGEN,
     {"--help"},
     1,
     Failure::full,
     1,
     "testgen: standard output: No space left on device\n"},
    {TESTGEN, {"--version"}, 1, Failure::gone, 1, "testgen: standard output: Broken pipe\n"},
    {TESTGEN, {"--version"}, 1, Failure::limit, 1, "testgen: standard output: File too large\n"},
    {TESTGEN, {}, 3, Failure::nothing, 1, testgen_lost},
};

} // namespace

TEST(FailedWrites, EveryPathEndsWithTheStatusOfTheWrite) {
    int unplayed = 0;
    for (const Row& row : rows) {
        std::string what = row.program;
        for (const auto& a : row.args) {
            what += " " + a;
        }
        what += ", stream " + std::to_string(row.stream);
        if (row.failure == Failure::full && !std::filesystem::exists("/dev/full")) {
            ++unplayed;
            continue;
        }
        if (row.failure == Failure::nothing && !testing_support::can_preload) {
            ++unplayed;
            continue;
        }
        const auto dir = testing_support::fresh_folder();
        std::ofstream(dir / "bad.txt", std::ios::binary) << "5 x";
        std::ofstream(dir / "in", std::ios::binary) << "5 0 4 4";
        testing_support::Child child{.program = row.program,
                                     .args = row.args,
                                     .in = open((dir / "in").c_str(), O_RDONLY | O_CLOEXEC),
                                     .dir = dir,
                                     .env = {"SOURCE_DATE_EPOCH=1767225600"}};
        // The stream that fails, and a pipe for the other one.
        int failing = -1;
        int ends[2] = {-1, -1};
        switch (row.failure) {
        case Failure::gone:
            ASSERT_TRUE(testing_support::make_pipe(ends));
            close(ends[0]);
            failing = ends[1];
            break;
        case Failure::limit:
            child.file_size_limit = 0;
            [[fallthrough]];
        case Failure::nothing:
            failing =
                open((dir / "failing").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            break;
        case Failure::full:
            failing = open("/dev/full", O_WRONLY | O_CLOEXEC);
            break;
        }
        if (row.failure == Failure::nothing) {
            child.env = testing_support::preloading(
                STALLED_WRITE_LIBRARY,
                {"STALLED_WRITE_FROM=" + std::to_string(row.stream), child.env[0]});
        }
        int other[2];
        ASSERT_TRUE(testing_support::make_pipe(other));
        // testgen's files are the third case: both streams are there to see.
        (row.stream == 2 ? child.err : child.out) = failing;
        (row.stream == 2 ? child.out : child.err) = other[1];
        const pid_t pid = testing_support::start(child);
        for (const int fd : {child.in, failing, other[1]}) {
            close(fd);
        }
        const std::string said = testing_support::drain(other[0]);
        EXPECT_EQ(testing_support::status_of(pid), row.status) << what;
        EXPECT_TRUE(commands::matches(said, row.other, testing_support::line_end))
            << what << ": " << said;
        std::filesystem::remove_all(dir);
    }
    if (unplayed > 0) {
        GTEST_SKIP() << unplayed << " rows need /dev/full, or a preloaded library, and "
                     << testing_support::no_preload;
    }
}
