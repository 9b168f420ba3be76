// grpdist against what Linux can do to its standard streams: closed, a
// directory, a full device, a reader gone, a write that stalls, streams in
// non-blocking mode, a keyboard break.
#include "cases.h"
#include "preload.h"
#include "program.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Streams {
    int in;  // a descriptor for standard input, or -1 for none
    int out; // likewise for standard output
};

// Starts grpdist on the given descriptors, which it closes in the parent.
pid_t start(Streams s) {
    std::vector<std::string> words = testing_support::launcher();
    words.emplace_back(GRPDIST);
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (auto& w : words) {
        argv.push_back(w.data());
    }
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        if (s.in < 0) {
            close(0);
        } else {
            dup2(s.in, 0);
        }
        if (s.out < 0) {
            close(1);
        } else {
            dup2(s.out, 1);
        }
        execvp(argv[0], argv.data());
        _exit(127);
    }
    for (int fd : {s.in, s.out}) {
        if (fd >= 0) {
            close(fd);
        }
    }
    return pid;
}

int status_of(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

struct Pipe {
    int read = -1;
    int write = -1;
    Pipe() {
        int fds[2];
        EXPECT_EQ(pipe2(fds, O_CLOEXEC), 0);
        read = fds[0];
        write = fds[1];
    }
};

std::string drain(int fd) {
    std::string text;
    char buffer[256];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
    return text;
}

int open_input(const std::string& text) {
    auto dir = testing_support::fresh_folder();
    std::ofstream(dir / "in", std::ios::binary) << text;
    int fd = open((dir / "in").c_str(), O_RDONLY | O_CLOEXEC);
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

TEST(GrpdistStreams, FailedWritesAreReported) {
    // A full device, and a pipe whose reader has gone.
    EXPECT_EQ(status_of(start({open_input("5 0 4 4"), open("/dev/full", O_WRONLY | O_CLOEXEC)})),
              28);
    Pipe out;
    close(out.read);
    EXPECT_EQ(status_of(start({open_input("5 0 4 4"), out.write})), 32);
}

TEST(GrpdistStreams, AWriteThatMovesNothingIsAnIOError) {
    auto dir = testing_support::fresh_folder();
    auto outcome = testing_support::run(
        GRPDIST, {}, "5 0 4 4", dir,
        testing_support::preloading(STALLED_WRITE_LIBRARY, {"STALLED_WRITE_FROM=1"}));
    std::filesystem::remove_all(dir);
    EXPECT_EQ(outcome.status, 5);
    EXPECT_EQ(outcome.out, ""); // the error line stalls too
}

TEST(GrpdistStreams, NonBlockingStreamsAreWaitedOn) {
    // Input arrives slowly on a non-blocking pipe, and the output pipe is
    // full when grpdist comes to write; it must wait for both.
    Pipe in;
    Pipe out;
    ASSERT_EQ(fcntl(in.read, F_SETFL, O_NONBLOCK), 0);
    ASSERT_EQ(fcntl(out.write, F_SETFL, O_NONBLOCK), 0);
    const int size = fcntl(out.write, F_SETPIPE_SZ, 4096);
    ASSERT_GT(size, 0);
    const std::string filler(static_cast<std::size_t>(size), 'x');
    ASSERT_EQ(write(out.write, filler.data(), filler.size()), size);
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

TEST(GrpdistStreams, SharedCasesOneByteAtATimeThroughAPipe) {
    // grpdist may stop reading before the input ends, and the pipe then
    // refuses the rest.
    (void)std::signal(SIGPIPE, SIG_IGN);
    const auto all = cases::load(GRPDIST_CASES);
    ASSERT_FALSE(all.empty());
    for (const auto& c : all) {
        Pipe in;
        Pipe out;
        pid_t pid = start({in.read, out.write});
        for (char byte : c.input) {
            if (write(in.write, &byte, 1) != 1) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        close(in.write);
        EXPECT_EQ(cases::shown(drain(out.read)), cases::shown(c.output)) << "line " << c.line;
        EXPECT_EQ(status_of(pid), c.status) << "line " << c.line;
    }
}

TEST(GrpdistStreams, KeyboardBreakEndsWithStatus255) {
    Pipe in;
    Pipe out;
    pid_t pid = start({in.read, out.write});
    // Wait until grpdist waits for input, as /proc tells: by then it has
    // taken over SIGINT. (Under an emulator the handler shows from the
    // start, so that alone would not do.)
    const std::string wchan = "/proc/" + std::to_string(pid) + "/wchan";
    bool reading = false;
    for (int i = 0; i < 1000 && !reading; ++i) {
        std::string where;
        std::ifstream(wchan) >> where;
        reading = where.find("pipe") != std::string::npos;
        if (!reading) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ASSERT_TRUE(reading);
    kill(pid, SIGINT);
    EXPECT_EQ(status_of(pid), 255);
    EXPECT_EQ(drain(out.read), "");
    close(in.write);
}
