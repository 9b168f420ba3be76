// grpdist against what a POSIX system can do to it and its files: the
// signals that end it, a keyboard break among them, whatever it is doing
// when they come; a file on standard input that another reader moves, or
// that is standard output too; a FILE that cannot be opened; input without
// end; and reads and writes that fail where a library of ours makes them.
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

using testing_support::drain;
using testing_support::Pipe;
using testing_support::status_of;

int open_input(const std::string& text, int flags = O_RDONLY) {
    const testing_support::Scratch dir;
    std::ofstream(dir / "in", std::ios::binary) << text;
    return open((dir / "in").c_str(), flags | O_CLOEXEC);
}

} // namespace

TEST(GrpdistFiles, SharedCasesWithAFailingReadOrWrite) {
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
            const testing_support::Scratch dir;
            auto outcome = testing_support::run(GRPDIST, {}, c.input, dir.path(), env);
            EXPECT_EQ(cases::shown(outcome.out), cases::shown(c.output)) << "line " << c.line;
            EXPECT_EQ(outcome.status, c.status) << "line " << c.line;
            return cases::Played::yes;
        });
    EXPECT_GT(played, 0);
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

TEST(GrpdistSignals, KeyboardBreakEndsWithStatus255UnlessIgnoredAtStart) {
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

TEST(GrpdistSignals, EveryEndingSignalLeavesTheFileWhereItsOwnReadsWould) {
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

TEST(GrpdistFiles, AnOffsetMovedByAnotherReaderIsLeftAlone) {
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

TEST(GrpdistFiles, InputAndOutputOneOpenFile) {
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

TEST(GrpdistSignals, ASignalEndsEveryModeAtOnceWhileItsWriteStalls) {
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

TEST(GrpdistSignals, AMovedOffsetIsLeftAloneBySignalsToo) {
    if (!testing_support::can_preload) {
        GTEST_SKIP() << testing_support::no_preload;
    }
    // The moved offset as above, and then SIGTERM while the block read is
    // under way: grpdist ends as the signal, and the offset stays where
    // the other process put it.
    const int in = open_at(large_instance(), 0);
    const auto telling = testing_support::start_telling(
        {.program = GRPDIST,
         .in = in,
         .out = open("/dev/null", O_WRONLY | O_CLOEXEC),
         .env = testing_support::preloading(FAILING_READ_LIBRARY, {"STALLED_READ_AT=65536"})},
        "STALLED_READ_TOLD");
    ASSERT_TRUE(testing_support::moment_came(telling));
    ASSERT_EQ(lseek(in, 200000, SEEK_SET), 200000);
    ASSERT_EQ(kill(telling.process, SIGTERM), 0);
    EXPECT_EQ(status_of(telling.process), 128 + SIGTERM);
    EXPECT_EQ(lseek(in, 0, SEEK_CUR), 200000);
    close(in);
}

TEST(GrpdistSignals, ASignalWhileACheckReadsASmallFileEndsIt) {
    if (!testing_support::can_preload) {
        GTEST_SKIP() << testing_support::no_preload;
    }
    // A file of one block is read with the ending signals held off: one
    // that comes then ends --check as soon as they are let through, when
    // the next FILE takes standard input's place, or at the end, where a
    // clean check writes nothing. The file stands where 128-byte reads
    // leave it.
    const testing_support::Scratch dir;
    std::ofstream(dir / "chain.txt", std::ios::binary) << "5 3 2 1 2 2 2 3 2 3 4 1 4";
    const std::string text = "5 0 4 4" + std::string(300, ' ');
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--check"},
          std::vector<std::string>{"--check", "-", "chain.txt"}}) {
        const int in = open_at(text, 0);
        const auto telling = testing_support::start_telling(
            {.program = GRPDIST,
             .args = args,
             .in = in,
             .dir = dir.path(),
             .env = testing_support::preloading(FAILING_READ_LIBRARY, {"STALLED_READ_AT=0"})},
            "STALLED_READ_TOLD");
        ASSERT_TRUE(testing_support::moment_came(telling)) << args.size();
        ASSERT_EQ(kill(telling.process, SIGTERM), 0);
        EXPECT_EQ(status_within_seconds(telling.process), 128 + SIGTERM) << args.size();
        EXPECT_EQ(lseek(in, 0, SEEK_CUR), static_cast<off_t>(text.size())) << args.size();
        close(in);
    }
}

TEST(GrpdistFiles, AFileThatCannotBeOpenedIsNamedWithTheSystemsReason) {
    // Each reason that opening a FILE fails for, not only a missing file:
    // nothing on standard output, the name and the system's words on
    // standard error, and the system's code as the status, with --check
    // too. A name of several KB is said whole, with the system's own
    // too-long error. Root reads a file that no one may read, so that row
    // is for other users.
    const testing_support::Scratch dir;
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
            const auto outcome = testing_support::run(GRPDIST, args, "5 0 4 4", dir.path());
            const std::string what =
                args[0].substr(0, 20) + " ... (" + std::to_string(row.code) + ")";
            EXPECT_EQ(outcome.status, row.code) << what;
            EXPECT_EQ(outcome.out, "") << what;
            EXPECT_EQ(outcome.err, "grpdist: " + row.name + ": " + std::strerror(row.code) + "\n")
                << what;
        }
    }
}

TEST(GrpdistFiles, CheckAndOverviewEndOnInputWithoutEnd) {
    // Endless NUL bytes are one slip after another: --check says so a
    // hundred times, and stops; --overview stops there too.
    const auto start = [](const std::vector<std::string>& args, int out, int err) {
        const int in = open("/dev/zero", O_RDONLY | O_CLOEXEC);
        const pid_t pid = testing_support::start(
            {.program = GRPDIST, .args = args, .in = in, .out = out, .err = err});
        close(in);
        return pid;
    };
    const Pipe err;
    const pid_t checking = start({"--check"}, -1, err.write);
    close(err.write);
    const std::string said = drain(err.read);
    EXPECT_EQ(status_within_seconds(checking), 1);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 101);
    EXPECT_TRUE(said.ends_with(": 100 slips already; the check stops here\n"))
        << said.substr(0, 200);

    const Pipe out;
    const pid_t telling = start({"--overview"}, out.write, -1);
    close(out.write);
    const std::string told = drain(out.read);
    EXPECT_EQ(status_within_seconds(telling), 1);
    EXPECT_TRUE(told.starts_with("standard input: groups=0 values=0 slips=100+\n"))
        << told.substr(0, 200);
}

TEST(GrpdistFiles, NamesAreWrittenEscapedInEveryReport) {
    // A FILE's name as --check, --overview and a complaint write it: CR,
    // escape and byte 127 as \r and \xHH, the digits in their order, so
    // that no name can split or recolour a line.
    const testing_support::Scratch dir;
    const std::string name = "a\rb\x7f\x1b"
                             "c.in";
    const std::string shown = R"(a\rb\x7F\x1Bc.in)";
    std::ofstream(dir / name, std::ios::binary) << "5 2 2 1 300 2 44 3 1 3";
    const auto checked = testing_support::run(GRPDIST, {"--check", name}, "", dir);
    EXPECT_EQ(checked.err, shown + ":1:9: member 300 of group 1 is outside 0 to 255, taken as "
                                   "element 44\n");
    const auto told =
        testing_support::run(GRPDIST, {"--overview", "--accept", "wrapped-value", name}, "", dir);
    EXPECT_EQ(told.out.substr(0, told.out.find(' ')), shown + ":");
    EXPECT_NE(told.out.find("\ngroups-counted: fails on " + shown + " (answers 2, not 1)\n"),
              std::string::npos)
        << told.out;
    const auto missing = testing_support::run(GRPDIST, {"--check", "\x01x.in"}, "", dir);
    EXPECT_EQ(missing.err.find("grpdist: \\x01x.in: "), 0U) << missing.err;
}
