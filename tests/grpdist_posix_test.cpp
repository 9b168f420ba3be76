// grpdist against what Linux can do to its standard streams: closed, a
// directory, a full device, a reader gone, a file-size limit, a write that
// stalls, streams in non-blocking mode, a keyboard break.
#include "cases.h"
#include "child.h"
#include "offsets.h"
#include "pipes.h"
#include "preload.h"
#include "program.h"
#include "telling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Streams {
    int in;  // a descriptor for standard input, or -1 for none
    int out; // likewise for standard output
};

// Starts grpdist on the given descriptors, which it closes in the parent.
pid_t start(Streams s) {
    const pid_t pid = testing_support::start({.program = GRPDIST, .in = s.in, .out = s.out});
    for (int fd : {s.in, s.out}) {
        if (fd >= 0) {
            close(fd);
        }
    }
    return pid;
}

using testing_support::status_of;

struct Pipe {
    int read = -1;
    int write = -1;
    Pipe() {
        int fds[2] = {-1, -1};
        EXPECT_TRUE(testing_support::make_pipe(fds));
        read = fds[0];
        write = fds[1];
    }
};

using testing_support::drain;

int open_input(const std::string& text, int flags = O_RDONLY) {
    auto dir = testing_support::fresh_folder();
    std::ofstream(dir / "in", std::ios::binary) << text;
    int fd = open((dir / "in").c_str(), flags | O_CLOEXEC);
    std::filesystem::remove_all(dir);
    return fd;
}

} // namespace

TEST(GrpdistStreams, FailedReadsReportTheSystemsCode) {
    struct Case {
        int in;
        int status;
    };
    const Case cases[] = {
        {-1, 9},                                             // standard input closed
        {open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC), 21}, // a directory
    };
    for (const Case& c : cases) {
        Pipe out;
        pid_t pid = start({c.in, out.write});
        char expected[40];
        (void)std::snprintf(expected, sizeof expected, "Runtime error %03d at 0001:0034.\r\n",
                            c.status);
        EXPECT_EQ(drain(out.read), expected);
        EXPECT_EQ(status_of(pid), c.status);
    }
}

// --check reports a read that fails where it meets it, with the run's
// status.
TEST(GrpdistStreams, CheckReportsAFailedRead) {
    int err[2];
    ASSERT_TRUE(testing_support::make_pipe(err));
    const int in = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const pid_t pid =
        testing_support::start({.program = GRPDIST, .args = {"--check"}, .in = in, .err = err[1]});
    close(in);
    close(err[1]);
    EXPECT_EQ(drain(err[0]), "standard input:1:1: the input cannot be read: " +
                                 std::string(std::strerror(EISDIR)) + "\n");
    EXPECT_EQ(status_of(pid), EISDIR);
}

TEST(GrpdistStreams, SharedCasesWithAFailingReadOrWrite) {
    // The shared cases whose read or write fails with a given code, played
    // by the libraries that take the C library's place: the input is a
    // file whose end fails to read, the output a file whose first write
    // fails.
    if (!testing_support::can_preload) {
        GTEST_SKIP() << testing_support::no_preload;
    }
    const int played =
        cases::play_all(GRPDIST_CASES, "the preloaded libraries", [](const cases::Case& c) {
            std::vector<std::string> env;
            switch (c.fault.kind) {
            case cases::FaultKind::none:
                return cases::Played::elsewhere;
            case cases::FaultKind::read_error:
                env = testing_support::preloading(
                    FAILING_READ_LIBRARY, {"FAILING_READ_AT=" + std::to_string(c.input.size()),
                                           "FAILING_READ_ERRNO=" + std::to_string(c.fault.code)});
                break;
            case cases::FaultKind::write_error:
                env = testing_support::preloading(
                    STALLED_WRITE_LIBRARY, {"FAILING_WRITE=" + std::to_string(c.fault.code)});
                break;
            case cases::FaultKind::device_write_error:
            case cases::FaultKind::critical_read:
            case cases::FaultKind::critical_write:
            case cases::FaultKind::keyboard_break:
            case cases::FaultKind::disk_full:
                return cases::Played::cannot;
            }
            auto dir = testing_support::fresh_folder();
            auto outcome = testing_support::run(GRPDIST, {}, c.input, dir, env);
            std::filesystem::remove_all(dir);
            EXPECT_EQ(cases::shown(outcome.out), cases::shown(c.output)) << "line " << c.line;
            EXPECT_EQ(outcome.status, c.status) << "line " << c.line;
            return cases::Played::yes;
        });
    EXPECT_GT(played, 0);
}

TEST(GrpdistStreams, NonBlockingStreamsAreWaitedOn) {
    // Input arrives slowly on a non-blocking pipe, and the output pipe is
    // full when grpdist comes to write; it must wait for both.
    Pipe in;
    Pipe out;
    ASSERT_EQ(fcntl(in.read, F_SETFL, O_NONBLOCK), 0);
    ASSERT_EQ(fcntl(out.write, F_SETFL, O_NONBLOCK), 0);
    const std::string filler = testing_support::fill(out.write);
    pid_t pid = start({in.read, out.write});
    for (const char* part : {"5 3\n2 1 2\n", "2 2 3\n2 3 4\n", "1 4"}) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_GT(write(in.write, part, std::strlen(part)), 0);
    }
    close(in.write);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(drain(out.read), filler + "2\r\n");
    EXPECT_EQ(status_of(pid), 0);
}

TEST(GrpdistStreams, SharedCasesThroughAPipe) {
    // From a pipe grpdist reads as it does from a terminal, not as from a
    // file. It may stop reading before the input ends, and the pipe then
    // refuses the rest.
    (void)std::signal(SIGPIPE, SIG_IGN);
    cases::play_all(GRPDIST_CASES, "the pipe runner", [](const cases::Case& c) {
        if (c.fault.kind != cases::FaultKind::none) {
            return cases::Played::elsewhere;
        }
        Pipe in;
        Pipe out;
        pid_t pid = start({in.read, out.write});
        (void)testing_support::write_all(in.write, c.input);
        close(in.write);
        EXPECT_EQ(cases::shown(drain(out.read)), cases::shown(c.output)) << "line " << c.line;
        EXPECT_EQ(status_of(pid), c.status) << "line " << c.line;
        return cases::Played::yes;
    });
}

TEST(GrpdistStreams, AFileSizeLimitIsAFailedWrite) {
    // RLIMIT_FSIZE is per file: the answer fits under 10 bytes, and a limit
    // of 2 takes part of it before the write fails (EFBIG, 27). The error
    // line cannot reach that file either.
    struct Case {
        long limit;
        int status;
        const char* output;
    };
    for (const Case& c : {Case{0, 27, ""}, Case{2, 27, "0\r"}, Case{10, 0, "0\r\n"}}) {
        auto dir = testing_support::fresh_folder();
        const int out = open((dir / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        testing_support::Child child{.program = GRPDIST,
                                     .in = open_input("5 0 1 1"),
                                     .out = out,
                                     .file_size_limit = c.limit};
        const pid_t pid = testing_support::start(child);
        close(child.in);
        close(out);
        EXPECT_EQ(status_of(pid), c.status) << "limit " << c.limit;
        EXPECT_EQ(testing_support::read_file(dir / "out"), c.output) << "limit " << c.limit;
        std::filesystem::remove_all(dir);
    }
}

namespace {

// Waits until the child has read all that the pipe held: by then it runs
// its own code, its handling of SIGINT set up. A ready count on the pipe
// tells it on every POSIX system, and under an emulator too.
bool wait_until_taken(int pipe_read) {
    for (int i = 0; i < 1000; ++i) {
        int left = 0;
        if (ioctl(pipe_read, FIONREAD, &left) != 0) {
            return false;
        }
        if (left == 0) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

} // namespace

TEST(GrpdistStreams, KeyboardBreakEndsWithStatus255UnlessIgnoredAtStart) {
    // A program started with SIGINT ignored (nohup, a background job of a
    // shell without job control) keeps ignoring it and answers.
    (void)std::signal(SIGPIPE, SIG_IGN);
    struct Case {
        bool ignored;
        int status;
        const char* output;
    };
    for (const Case& c : {Case{false, 255, ""}, Case{true, 0, "0\r\n"}}) {
        Pipe in;
        Pipe out;
        testing_support::Child child{
            .program = GRPDIST, .in = in.read, .out = out.write, .ignored = c.ignored ? SIGINT : 0};
        const pid_t pid = testing_support::start(child);
        close(out.write);
        ASSERT_EQ(write(in.write, "5 0 4", 5), 5);
        ASSERT_TRUE(wait_until_taken(in.read));
        kill(pid, SIGINT);
        (void)testing_support::write_all(in.write, " 4");
        close(in.write);
        close(in.read);
        EXPECT_EQ(drain(out.read), c.output) << "ignored " << c.ignored;
        EXPECT_EQ(status_of(pid), c.status) << "ignored " << c.ignored;
    }
}

namespace {

using offsets::large_instance;
using offsets::piece_end;

// A file with `text` in it, open for reading at `start`.
int open_at(const std::string& text, std::size_t start) {
    const int fd = open_input(text);
    (void)lseek(fd, static_cast<off_t>(start), SEEK_SET);
    return fd;
}

} // namespace

namespace {

// Every signal whose default action ends a process, as this test knows
// them by name (grpdist finds its own); SIGKILL cannot be caught.
std::vector<int> ending_signals() {
    std::vector<int> all = {SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT,
                            SIGBUS,  SIGFPE,  SIGUSR1,   SIGSEGV, SIGUSR2, SIGALRM,
                            SIGTERM, SIGXCPU, SIGVTALRM, SIGPROF, SIGSYS};
#ifdef __linux__
    // Linux's own, and one that other systems ignore but Linux ends a
    // process with.
    all.insert(all.end(), {SIGSTKFLT, SIGPWR, SIGIO});
#endif
#ifdef SIGRTMIN
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
        all.push_back(signal);
    }
#endif
    return all;
}

} // namespace

TEST(GrpdistStreams, EveryEndingSignalLeavesTheFileWhereItsOwnReadsWould) {
    if (!testing_support::can_preload) {
        GTEST_SKIP() << testing_support::no_preload;
    }
    // Each signal comes as a block read returns: the first of a file that
    // goes on, a later one, or the only block of a small file, which
    // grpdist reads whole before it lets the signal in; or while the
    // answer's write hangs as on a full pipe. The keyboard break ends
    // grpdist with 255, the others as themselves, and a signal that grpdist
    // was started with ignored stays ignored; in each case the file must
    // stand where 128-byte reads would leave it.
    const std::string large = large_instance();
    const std::size_t end = large.rfind(" 7 7") + 4;
    const std::string small = "5 0 4 4" + std::string(300, ' ') + "REST";
    struct Moment {
        const char* what;
        const std::string& text;
        const char* library;
        const char* setting; // the library's setting besides the variable that tells
        const char* told;
        std::size_t offset;   // where the signal leaves the file
        std::size_t answered; // where the whole run does
    };
    const std::size_t large_answered = piece_end(0, end, large.size());
    const std::size_t small_answered = piece_end(0, 7, small.size());
    const Moment moments[] = {
        {"the first block", large, FAILING_READ_LIBRARY, "STALLED_READ_AT=0", "STALLED_READ_TOLD",
         0, large_answered},
        {"a later block", large, FAILING_READ_LIBRARY, "STALLED_READ_AT=65536", "STALLED_READ_TOLD",
         65536, large_answered},
        {"the only block", small, FAILING_READ_LIBRARY, "STALLED_READ_AT=0", "STALLED_READ_TOLD",
         small_answered, small_answered},
        {"the answer", large, STALLED_WRITE_LIBRARY, "STALLED_WRITE_FROM=1", "STALLED_WRITE_HANG",
         large_answered, large_answered},
    };
    struct Row {
        int signal;
        bool ignored; // at start
        int status;
    };
    std::vector<Row> rows;
    for (const int signal : ending_signals()) {
        rows.push_back({signal, false, signal == SIGINT ? 255 : 128 + signal});
    }
    rows.push_back({SIGTERM, true, 0});
    // An emulator answers the signals of faults itself (qemu-user runs
    // translated code), and may have no room for the highest real-time
    // signals: such rows are not the program's to play there.
    const bool emulated = !testing_support::launcher().empty();
    const auto fault = [](int signal) {
        return signal == SIGILL || signal == SIGFPE || signal == SIGSEGV || signal == SIGBUS;
    };
    std::string unplayed;
    for (const Moment& m : moments) {
        for (const Row& r : rows) {
            if (emulated && fault(r.signal)) {
                unplayed += " " + std::to_string(r.signal);
                continue;
            }
            const std::string what = std::string(m.what) + ", signal " + std::to_string(r.signal) +
                                     (r.ignored ? " ignored" : "");
            const int in = open_at(m.text, 0);
            // The answer goes nowhere: where the signal ends grpdist, it
            // ends it first.
            const testing_support::Child child{
                .program = GRPDIST,
                .in = in,
                .out = open("/dev/null", O_WRONLY | O_CLOEXEC),
                .env = testing_support::preloading(m.library, {m.setting}),
                .ignored = r.ignored ? r.signal : 0};
            const auto telling = testing_support::start_telling(child, m.told);
            close(child.out);
            ASSERT_TRUE(testing_support::moment_came(telling)) << what;
            if (kill(telling.process, r.signal) != 0) {
                ASSERT_TRUE(emulated) << what << ": " << std::strerror(errno);
                unplayed += " " + std::to_string(r.signal);
                kill(telling.process, SIGKILL);
                (void)status_of(telling.process);
                close(in);
                continue;
            }
            if (r.ignored && m.library == std::string(STALLED_WRITE_LIBRARY)) {
                // A hanging write that ignores the signal hangs on.
                kill(telling.process, SIGKILL);
                EXPECT_EQ(status_of(telling.process), 128 + SIGKILL) << what;
            } else {
                EXPECT_EQ(status_of(telling.process), r.status) << what;
            }
            EXPECT_EQ(lseek(in, 0, SEEK_CUR), static_cast<off_t>(r.ignored ? m.answered : m.offset))
                << what;
            close(in);
        }
    }
    if (!unplayed.empty()) {
        std::printf("signals that the emulator takes for itself, not played:%s\n",
                    unplayed.c_str());
    }
}

TEST(GrpdistStreams, AnOffsetMovedByAnotherReaderIsLeftAlone) {
    if (!testing_support::can_preload) {
        GTEST_SKIP() << testing_support::no_preload;
    }
    // Another process that shares the open file moves its offset while
    // grpdist reads ahead; putting the offset back would move it under
    // that process.
    const int in = open_at(large_instance(), 0);
    Pipe out;
    const auto telling = testing_support::start_telling(
        {.program = GRPDIST,
         .in = in,
         .out = out.write,
         .env = testing_support::preloading(FAILING_READ_LIBRARY, {"STALLED_READ_AT=65536"})},
        "STALLED_READ_TOLD");
    close(out.write);
    ASSERT_TRUE(testing_support::moment_came(telling));
    ASSERT_EQ(lseek(in, 200000, SEEK_SET), 200000);
    EXPECT_EQ(drain(out.read), "0\r\n");
    EXPECT_EQ(status_of(telling.process), 0);
    EXPECT_EQ(lseek(in, 0, SEEK_CUR), 200000);
    close(in);
}

TEST(GrpdistStreams, InputAndOutputOneOpenFile) {
    // grpdist <>file >&0, and the same with O_APPEND, which writes the
    // answer at the file's end.
    const offsets::OneFile one = offsets::one_file();
    struct Case {
        int flags;
        std::string after;
        std::size_t offset;
    };
    const Case all[] = {
        {O_RDWR, one.after, one.offset},
        {O_RDWR | O_APPEND, one.text + "2\r\n", one.text.size() + 3},
    };
    for (const Case& c : all) {
        const int fd = open_input(one.text, c.flags);
        EXPECT_EQ(status_of(testing_support::start({.program = GRPDIST, .in = fd, .out = fd})), 0)
            << c.flags;
        EXPECT_EQ(lseek(fd, 0, SEEK_CUR), static_cast<off_t>(c.offset)) << c.flags;
        std::string after(one.text.size() + 3, '\0');
        const ssize_t got = pread(fd, after.data(), after.size(), 0);
        after.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
        EXPECT_TRUE(after == c.after) << c.flags << ": the file differs";
        close(fd);
    }
}

namespace {

// The exit status of `pid` if it ends within five seconds; otherwise it is
// killed, and -1 returned.
int status_within_seconds(pid_t pid) {
    for (int waited = 0; waited < 500; ++waited) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    (void)status_of(pid);
    return -1;
}

} // namespace

TEST(GrpdistStreams, ASignalEndsEveryModeAtOnceWhileItsWriteStalls) {
    if (!testing_support::can_preload) {
        GTEST_SKIP() << testing_support::no_preload;
    }
    // A file under one block has the ending signals held off while it is
    // read. Whatever grpdist then writes first, on either stream, lets them
    // through: a signal that comes while that write hangs ends grpdist at
    // once, with the file where 128-byte reads leave it. --check reads to
    // the end before its first report is written.
    const std::string text = "5 0 300 4" + std::string(300, ' ') + "REST";
    struct Mode {
        std::vector<std::string> args;
        const char* stalled; // the first descriptor whose writes hang
        std::size_t offset;
    };
    const Mode modes[] = {
        {{}, "STALLED_WRITE_FROM=1", piece_end(0, 9, text.size())},
        {{"--explain"}, "STALLED_WRITE_FROM=1", piece_end(0, 9, text.size())},
        {{"--check"}, "STALLED_WRITE_FROM=2", text.size()},
    };
    for (const Mode& mode : modes) {
        for (const auto& [signal, status] : {std::pair{SIGTERM, 128 + SIGTERM}, {SIGINT, 255}}) {
            const std::string what =
                (mode.args.empty() ? "a run" : mode.args[0]) + ", signal " + std::to_string(signal);
            const int in = open_at(text, 0);
            const testing_support::Child child{
                .program = GRPDIST,
                .args = mode.args,
                .in = in,
                .out = open("/dev/null", O_WRONLY | O_CLOEXEC),
                .err = open("/dev/null", O_WRONLY | O_CLOEXEC),
                .env = testing_support::preloading(STALLED_WRITE_LIBRARY, {mode.stalled})};
            const auto telling = testing_support::start_telling(child, "STALLED_WRITE_HANG");
            close(child.out);
            close(child.err);
            ASSERT_TRUE(testing_support::moment_came(telling)) << what;
            ASSERT_EQ(kill(telling.process, signal), 0) << what;
            EXPECT_EQ(status_within_seconds(telling.process), status) << what;
            EXPECT_EQ(lseek(in, 0, SEEK_CUR), static_cast<off_t>(mode.offset)) << what;
            close(in);
        }
    }
}

TEST(GrpdistFiles, AFileThatCannotBeOpenedIsNamedWithTheSystemsReason) {
    // Each reason that opening a FILE fails for, not only a missing file:
    // nothing on standard output, the name and the system's words on
    // standard error, and the system's code as the status, with --check
    // too. A name of several KB is said whole, with the system's own
    // too-long error. Root reads a file that no one may read, so that row
    // is for other users.
    const auto dir = testing_support::fresh_folder();
    std::ofstream(dir / "chain.txt") << "5 0 4 4";
    std::ofstream(dir / "secret") << "5 0 4 4";
    std::filesystem::permissions(dir / "secret", std::filesystem::perms::none);
    std::filesystem::create_directory_symlink("loop", dir / "loop");
    struct Row {
        std::string name;
        int code;
    };
    std::vector<Row> rows = {
        {"chain.txt/x", ENOTDIR},
        {"loop", ELOOP},
        {std::string(5000, 'n'), ENAMETOOLONG},
        {"sub", EISDIR},
    };
    std::filesystem::create_directory(dir / "sub");
    if (geteuid() != 0) {
        rows.push_back({"secret", EACCES});
    } else {
        std::printf("run as root, which reads any file: the row for EACCES is for other users\n");
    }
    for (const Row& row : rows) {
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{row.name}, std::vector<std::string>{"--check", row.name}}) {
            const auto outcome = testing_support::run(GRPDIST, args, "5 0 4 4", dir);
            const std::string what =
                args[0].substr(0, 20) + " ... (" + std::to_string(row.code) + ")";
            EXPECT_EQ(outcome.status, row.code) << what;
            EXPECT_EQ(outcome.out, "") << what;
            EXPECT_EQ(outcome.err, "grpdist: " + row.name + ": " + std::strerror(row.code) + "\n")
                << what;
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(GrpdistStreams, CheckEndsOnInputWithoutEnd) {
    // Endless NUL bytes are one slip after another: --check says so a
    // hundred times, and stops.
    int err[2];
    ASSERT_TRUE(testing_support::make_pipe(err));
    const int in = open("/dev/zero", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(in, 0);
    const pid_t pid =
        testing_support::start({.program = GRPDIST, .args = {"--check"}, .in = in, .err = err[1]});
    close(in);
    close(err[1]);
    const std::string said = drain(err[0]);
    EXPECT_EQ(status_within_seconds(pid), 1);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 101);
    EXPECT_TRUE(said.ends_with(": 100 reports already; the check stops here\n"))
        << said.substr(0, 200);
}
