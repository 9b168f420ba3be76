// What grpdist makes of a stream that fails, on every path that reads or
// writes: a run, the usage, the version, a report of --check and a
// complaint each end with the code of the read or write that failed, never
// killed by a signal; a refusal of the command line ends with 2 whether
// its complaint is written or not.
#include "failed-io.h"

#include <cerrno>
#include <cstring>

namespace {

using failed_io::Failure;

const std::string unreadable =
    "standard input:1:1: the input cannot be read: " + std::string(std::strerror(EISDIR)) + "\n";

const std::vector<failed_io::Row> rows = {
    // A run's input.
    {GRPDIST, {}, 0, Failure::closed, 9, "Runtime error 009 at 0001:0034.\r\n", ""},
    {GRPDIST, {}, 0, Failure::folder, 21, "Runtime error 021 at 0001:0034.\r\n", ""},
    {GRPDIST, {"--check"}, 0, Failure::folder, 21, "", unreadable},
    // --overview's status is its summary's.
    {GRPDIST,
     {"--overview"},
     0,
     Failure::folder,
     1,
     "\nno-groups: none\n...",
     "grpdist: standard input: " + std::string(std::strerror(EISDIR)) + "\n"},
    // A run's answer. A size limit is per file: the answer fits under 10
    // bytes, a limit of 2 takes part of it before the write fails, and the
    // error line cannot reach that file either.
    {GRPDIST, {}, 1, Failure::gone, 32, "", ""},
    {GRPDIST, {}, 1, Failure::limit, 27, "", ""},
    {GRPDIST, {}, 1, Failure::limit, 27, "0\r", "", 2},
    {GRPDIST, {}, 1, Failure::limit, 0, "0\r\n", "", 10},
    {GRPDIST, {}, 1, Failure::full, 28, "", ""},
    {GRPDIST, {}, 1, Failure::nothing, 5, "", ""}, // the error line moves nothing too
    // The usage and the version, said on standard error.
    {GRPDIST, {"--help"}, 1, Failure::gone, 32, "", "grpdist: standard output: Broken pipe\n"},
    {GRPDIST, {"--help"}, 1, Failure::limit, 27, "", "grpdist: standard output: File too large\n"},
    {GRPDIST,
     {"--help"},
     1,
     Failure::full,
     28,
     "",
     "grpdist: standard output: No space left on device\n"},
    {GRPDIST, {"--version"}, 1, Failure::gone, 32, "", "grpdist: standard output: Broken pipe\n"},
    {GRPDIST, {"--version"}, 1, Failure::full, 28, "", "..."},
    // A report of --check, with one FILE and with several; --overview's
    // totals alone, just past its lines; --explain's route after the
    // answer.
    {GRPDIST, {"--check", "bad.txt"}, 2, Failure::full, 28, "", ""},
    {GRPDIST, {"--check", "bad.txt"}, 2, Failure::gone, 32, "", ""},
    {GRPDIST, {"--check", "bad.txt", "bad.txt"}, 2, Failure::full, 28, "", ""},
    {GRPDIST,
     {"--overview", "bad.txt"},
     1,
     Failure::limit,
     27,
     "bad.txt: groups=0 values=0 error=106\n",
     "",
     37},
    {GRPDIST, {"--explain"}, 1, Failure::limit, 27, "0\r\n", "", 3},
    // A refusal whose complaint is lost, and complaints of a FILE that
    // cannot be opened.
    {GRPDIST, {"-x"}, 2, Failure::gone, 2, "", ""},
    {GRPDIST, {"missing.txt"}, 2, Failure::gone, 32, "", ""},
    {GRPDIST, {"--check", "missing.txt"}, 2, Failure::limit, 27, "", ""},
};

} // namespace

TEST(GrpdistFailedIo, EveryPathEndsWithTheCodeOfTheReadOrWrite) {
    failed_io::play_all(rows);
}

TEST(GrpdistFailedIo, TheFirstWriteThatFailsEndsTheRunAndGivesItsCode) {
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "this system has no /dev/full";
    }
    // The usage on a full device, with standard error closed: the code of
    // the first write that failed, not of the complaint that could not be
    // written after it. And a check of several FILEs whose report cannot
    // be written reads none after it: standard input, named last, stays
    // where it was.
    const testing_support::Scratch dir;
    std::ofstream(dir / "bad.txt", std::ios::binary) << "5 x";
    std::ofstream(dir / "in", std::ios::binary) << "5 0 4 4";
    const int in = open((dir / "in").c_str(), O_RDONLY | O_CLOEXEC);
    const struct {
        std::vector<std::string> args;
        bool full_output; // or a full standard error
    } writes[] = {
        {{"--help"}, true},
        {{"--check", "bad.txt", "bad.txt", "-"}, false},
    };
    for (const auto& row : writes) {
        const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
        const testing_support::Child child{.program = GRPDIST,
                                           .args = row.args,
                                           .in = in,
                                           .out = row.full_output ? full : -1,
                                           .err = row.full_output ? -1 : full,
                                           .dir = dir.path()};
        const pid_t pid = testing_support::start(child);
        close(full);
        EXPECT_EQ(testing_support::status_of(pid), ENOSPC) << row.args[0];
    }
    EXPECT_EQ(lseek(in, 0, SEEK_CUR), 0);
    close(in);
}
