// A table's row of what a program makes of a stream that fails, and the
// runner that plays it on a POSIX system: a reader gone, a file grown past
// its size limit, a full device, a write that moves nothing and reports
// nothing, and standard input closed or a folder. Each program's tests
// hold their rows.
#pragma once

#include "child.h"
#include "commands.h"
#include "pipes.h"
#include "preload.h"
#include "program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace failed_io {

enum class Failure {
    gone,    // a pipe whose reader has gone
    limit,   // a file, under a file size limit of Row::limit bytes
    full,    // the full device
    nothing, // a file whose writes move nothing (a library of ours)
    closed,  // standard input closed
    folder,  // standard input a folder
};

struct Row {
    const char* program;
    std::vector<std::string> args;
    int stream; // the stream that fails: 0 to 2, or 3 for testgen's files
    Failure failure;
    int status;
    // What reaches standard output and standard error, as commands::matches
    // takes it. For the stream that fails: what the file holds, where it is
    // one under a size limit, and otherwise nothing is looked at.
    std::string out;
    std::string err;
    long limit = 0;
};

// Plays `row` in a fresh folder that holds bad.txt ("5 x"), with "5 0 4 4"
// on standard input and SOURCE_DATE_EPOCH set: false where this system
// cannot (no /dev/full, or no library preloaded).
inline bool play(const Row& row) {
    if (row.failure == Failure::full && !std::filesystem::exists("/dev/full")) {
        return false;
    }
    if (row.failure == Failure::nothing && !testing_support::can_preload) {
        return false;
    }
    std::string what = row.program;
    for (const auto& a : row.args) {
        what += " " + a;
    }
    what += ", stream " + std::to_string(row.stream);
    const testing_support::Scratch dir;
    std::ofstream(dir / "bad.txt", std::ios::binary) << "5 x";
    std::ofstream(dir / "in", std::ios::binary) << "5 0 4 4";
    testing_support::Child child{.program = row.program,
                                 .args = row.args,
                                 .in = open((dir / "in").c_str(), O_RDONLY | O_CLOEXEC),
                                 .dir = dir.path(),
                                 .env = {"SOURCE_DATE_EPOCH=1767225600"}};
    // The stream that fails.
    int failing = -1;
    switch (row.failure) {
    case Failure::gone: {
        const testing_support::Pipe pipe;
        close(pipe.read);
        failing = pipe.write;
        break;
    }
    case Failure::limit:
        child.file_size_limit = row.limit;
        [[fallthrough]];
    case Failure::nothing:
        failing = open((dir / "failing").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        break;
    case Failure::full:
        failing = open("/dev/full", O_WRONLY | O_CLOEXEC);
        break;
    case Failure::closed:
        break;
    case Failure::folder:
        failing = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        break;
    }
    if (row.failure == Failure::nothing) {
        child.env = testing_support::preloading(
            STALLED_WRITE_LIBRARY,
            {"STALLED_WRITE_FROM=" + std::to_string(row.stream), child.env[0]});
    }
    // Pipes for the streams that do not fail (testgen's files are the
    // third case: both streams are there to see).
    const testing_support::Pipe out;
    const testing_support::Pipe err;
    child.out = out.write;
    child.err = err.write;
    if (row.stream == 0) {
        close(child.in);
        child.in = failing;
    } else if (row.stream == 1) {
        child.out = failing;
    } else if (row.stream == 2) {
        child.err = failing;
    }
    const pid_t pid = testing_support::start(child);
    for (const int fd : {child.in, failing, out.write, err.write}) {
        if (fd >= 0) {
            close(fd);
        }
    }
    // Standard error waits while standard output is drained: neither
    // holds more than a pipe takes.
    const std::string said_out = testing_support::drain(out.read);
    const std::string said_err = testing_support::drain(err.read);
    EXPECT_EQ(testing_support::status_of(pid), row.status) << what;
    const std::string kept =
        row.failure == Failure::limit ? testing_support::read_file(dir / "failing") : std::string();
    const std::string& got_out = row.stream == 1 ? kept : said_out;
    const std::string& got_err = row.stream == 2 ? kept : said_err;
    const bool looked_out = row.stream != 1 || row.failure == Failure::limit;
    const bool looked_err = row.stream != 2 || row.failure == Failure::limit;
    if (looked_out) {
        EXPECT_TRUE(commands::matches(got_out, row.out, testing_support::line_end))
            << what << ": " << got_out;
    }
    if (looked_err) {
        EXPECT_TRUE(commands::matches(got_err, row.err, testing_support::line_end))
            << what << ": " << got_err;
    }
    return true;
}

// Plays every row of a table; the rows that this system cannot play are
// counted, and the test is skipped with their number after the others ran.
template <typename Rows> void play_all(const Rows& rows) {
    int unplayed = 0;
    for (const Row& row : rows) {
        unplayed += play(row) ? 0 : 1;
    }
    if (unplayed > 0) {
        GTEST_SKIP() << unplayed << " rows need /dev/full, or a preloaded library, and "
                     << testing_support::no_preload;
    }
}

} // namespace failed_io
