// What grpdist takes off a pipe or a socket: `producer | { grpdist; cat; }`
// hands cat the rest, which must be what the solver's own 128-byte reads
// would have left, however grpdist reads and however it ends.
#include "child.h"
#include "offsets.h"
#include "pipes.h"
#include "preload.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <thread>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using testing_support::drain;
using testing_support::status_of;

using offsets::piece;
using offsets::piece_end;

// An instance of one group of sevens, answered 0, whose last number ends
// with the byte at `end`; padded with spaces after the group's count.
std::string instance_ending_at(std::size_t end) {
    const std::size_t values = (end - 16) / 2;
    std::string head = "5 1 " + std::to_string(values) + " ";
    std::string body;
    for (std::size_t i = 0; i < values; ++i) {
        body += "7 ";
    }
    body += "7 7";
    return head + std::string(end - head.size() - body.size(), ' ') + body;
}

// Two ends of a pipe or of a stream socket: the test writes into `write`,
// grpdist reads `read`, and so does the test after it.
struct Channel {
    int read = -1;
    int write = -1;
    explicit Channel(bool socket) {
        int ends[2] = {-1, -1};
        if (socket) {
            EXPECT_TRUE(testing_support::make_socket_pair(ends));
            const int room = 1 << 20;
            (void)setsockopt(ends[1], SOL_SOCKET, SO_SNDBUF, &room, sizeof room);
        } else {
            EXPECT_TRUE(testing_support::make_pipe(ends));
#ifdef F_SETPIPE_SZ
            (void)fcntl(ends[1], F_SETPIPE_SZ, 1 << 20);
#endif
        }
        read = ends[0];
        write = ends[1];
    }
};

// Writes `text` into the channel: at once as far as it takes it, and the
// rest from a thread, which `feeding` is then. Returns whether it all went
// in at once, so that every read of it comes back whole.
bool feed(const Channel& c, const std::string& text, std::thread& feeding) {
    EXPECT_EQ(fcntl(c.write, F_SETFL, O_NONBLOCK), 0);
    std::size_t at = 0;
    for (ssize_t wrote = 0; at < text.size(); at += static_cast<std::size_t>(wrote)) {
        wrote = write(c.write, text.data() + at, text.size() - at);
        if (wrote <= 0) {
            break;
        }
    }
    EXPECT_EQ(fcntl(c.write, F_SETFL, 0), 0);
    if (at < text.size()) {
        feeding = std::thread(
            [&c, &text, at] { (void)testing_support::write_all(c.write, text.substr(at)); });
    }
    return at == text.size();
}

// Waits up to 5 s for the pipe or socket that `fd` reads to hold nothing;
// whether it came to that.
bool emptied(int fd) {
    int waiting = 1;
    for (int i = 0; i < 500 && waiting > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (ioctl(fd, FIONREAD, &waiting) != 0) {
            return false;
        }
    }
    return waiting == 0;
}

pid_t start(int in, int out, std::vector<std::string> env = {}) {
    return testing_support::start(
        {.program = GRPDIST, .in = in, .out = out, .env = std::move(env)});
}

} // namespace

TEST(GrpdistStreams, TakesOffAPipeOrSocketWhatItsOwnReadsWould) {
    // Inputs that end before, at and after the half of a copy at which
    // what was served is taken off, and the whole of it: 32 KB and 64 KB
    // on a socket, 512 KB and 1 MB through a pipe of 1 MB; one with
    // nothing after it; a malformed number and the end-of-file mark after
    // 40 KB. Where the whole input fits into the pipe at once, every read
    // comes back whole and what is left is known to the byte; otherwise the
    // last piece may have been short, and the rest starts within 128 bytes
    // after the solver's last byte.
    const std::string trailing = std::string(100000, ' ') + "REST";
    const std::string error = "Runtime error 106 at 0001:00C5.\r\n";
    struct Case {
        std::string what;
        std::string text;
        std::size_t needed; // the last byte that the solver reads
        int status;
        std::string output;
    };
    std::vector<Case> all;
    for (const std::size_t end :
         {std::size_t{20000}, std::size_t{32767}, std::size_t{32768}, std::size_t{40000},
          std::size_t{65535}, std::size_t{65536}, std::size_t{65537}, std::size_t{200000},
          std::size_t{524287}, std::size_t{524288}, std::size_t{524289}, std::size_t{1048575},
          std::size_t{1048576}, std::size_t{1048577}}) {
        all.push_back({"ends at " + std::to_string(end), instance_ending_at(end) + trailing, end, 0,
                       "0\r\n"});
    }
    all.push_back({"nothing after it", instance_ending_at(70000), 69999, 0, "0\r\n"});
    // A value in the group becomes "x", or the mark, which the solver reads
    // up to and no further.
    std::string malformed = instance_ending_at(40000);
    const std::size_t value = malformed.find('7', 30000);
    malformed[value] = 'x';
    all.push_back({"a malformed number", malformed + trailing, value + 1, 106, error});
    std::string marked = instance_ending_at(40000);
    marked[value] = '\x1a';
    all.push_back({"the end-of-file mark", marked + trailing, value, 0, "0\r\n"});

    for (const bool socket : {false, true}) {
        for (const Case& c : all) {
            const std::string what = c.what + (socket ? " on a socket" : " through a pipe");
            Channel channel(socket);
            std::thread feeding;
            const bool whole = feed(channel, c.text, feeding);
            int out[2];
            ASSERT_TRUE(testing_support::make_pipe(out));
            const pid_t pid = start(channel.read, out[1]);
            close(out[1]);
            // The input ends when all of it has gone in (the rest waits
            // in the channel for the test to read).
            if (feeding.joinable()) {
                feeding.join();
            }
            close(channel.write);
            EXPECT_EQ(drain(out[0]), c.output) << what;
            EXPECT_EQ(status_of(pid), c.status) << what;
            const std::size_t taken = c.text.size() - drain(channel.read).size();
            const std::size_t least = std::min(c.needed + 1, c.text.size());
            if (whole) {
                EXPECT_EQ(taken, piece_end(0, c.needed, c.text.size())) << what;
            } else {
                EXPECT_GE(taken, least) << what;
                EXPECT_LT(taken, least + piece) << what;
            }
        }
    }
}

#ifdef F_GETPIPE_SZ
// Linux's pipes have a size that a program may change.
TEST(GrpdistStreams, APipeIsEnlargedOnlyWhileItIsCopied) {
    // Where grpdist copies pipes it enlarges a small one while it reads
    // it, and sets it back when it leaves it, whether at the end of the
    // input or at a signal while it waits for more.
    const int enlarged = COPIES_PIPES ? 1 << 20 : 0;
    const std::size_t end = 1500000;
    const std::string text = instance_ending_at(end) + std::string(2000, ' ') + "REST";
    const std::size_t held_back = 3000;
    for (const int size : {4096, 65536}) {
        for (const bool terminate : {false, true}) {
            const std::string what = std::to_string(size) + (terminate ? ", SIGTERM" : "");
            int in[2];
            ASSERT_TRUE(testing_support::make_pipe(in));
            ASSERT_EQ(fcntl(in[1], F_SETPIPE_SZ, size), size);
            int out[2];
            ASSERT_TRUE(testing_support::make_pipe(out));
            const pid_t pid = start(in[0], out[1]);
            close(out[1]);
            EXPECT_TRUE(testing_support::write_all(in[1], text.substr(0, text.size() - held_back)));
            // The instance's last numbers are still to come, so grpdist is
            // reading it still.
            EXPECT_EQ(fcntl(in[1], F_GETPIPE_SZ), std::max(size, enlarged)) << what;
            if (terminate) {
                // Once grpdist waits for the rest, having taken all it was
                // served; the rest comes after it.
                EXPECT_TRUE(emptied(in[0])) << what;
                kill(pid, SIGTERM);
                EXPECT_EQ(status_of(pid), 128 + SIGTERM) << what;
            }
            EXPECT_TRUE(testing_support::write_all(in[1], text.substr(text.size() - held_back)));
            close(in[1]);
            EXPECT_EQ(drain(out[0]), terminate ? "" : "0\r\n") << what;
            if (!terminate) {
                EXPECT_EQ(status_of(pid), 0) << what;
            }
            EXPECT_EQ(fcntl(in[0], F_GETPIPE_SZ), size) << what;
            const std::size_t taken = text.size() - drain(in[0]).size();
            if (terminate) {
                EXPECT_EQ(taken, text.size() - held_back) << what;
            } else {
                EXPECT_GE(taken, end + 1) << what;
                EXPECT_LT(taken, end + 1 + piece) << what;
            }
        }
    }
}
#endif

TEST(GrpdistStreams, AStallingWriterIsServedAsItWrites) {
    // The writer gives a few bytes at a time and waits between them; each
    // piece must come back as soon as it is written, and the rest be left.
    const std::string text = instance_ending_at(3000) + std::string(10000, ' ') + "REST";
    for (const bool socket : {false, true}) {
        Channel channel(socket);
        int out[2];
        ASSERT_TRUE(testing_support::make_pipe(out));
        const pid_t pid = start(channel.read, out[1]);
        close(out[1]);
        for (std::size_t at = 0; at < text.size(); at += 100) {
            (void)write(channel.write, text.data() + at,
                        std::min<std::size_t>(100, text.size() - at));
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        close(channel.write);
        EXPECT_EQ(drain(out[0]), "0\r\n");
        EXPECT_EQ(status_of(pid), 0);
        const std::size_t taken = text.size() - drain(channel.read).size();
        EXPECT_GE(taken, 3001U) << socket;
        EXPECT_LT(taken, 3001U + piece) << socket;
    }
}

TEST(GrpdistStreams, SignalsLeaveAPipeOrSocketWhereItsOwnReadsWould) {
    // A keyboard break or SIGTERM comes while grpdist waits for more of the
    // input, or while the answer's write hangs as on a full pipe: all it
    // was served it must have taken off, and nothing more.
    const std::string start_of = instance_ending_at(100000).substr(0, 60000);
    const std::string rest = std::string(2000, ' ') + "REST";
    const std::pair<int, int> signals[] = {{SIGINT, 255}, {SIGTERM, 128 + SIGTERM}};
    for (const bool socket : {false, true}) {
        for (const auto& [signal, status] : signals) {
            // Waiting: everything written so far has been read, and taken
            // off, as a writer that waits for its reader needs.
            Channel channel(socket);
            std::thread feeding;
            ASSERT_TRUE(feed(channel, start_of, feeding));
            const pid_t pid = start(channel.read, -1);
            EXPECT_TRUE(emptied(channel.read)) << socket;
            kill(pid, signal);
            EXPECT_EQ(status_of(pid), status) << socket << " " << signal;
            ASSERT_EQ(write(channel.write, rest.data(), rest.size()),
                      static_cast<ssize_t>(rest.size()));
            close(channel.write);
            EXPECT_EQ(drain(channel.read), rest) << "waiting, " << socket << " " << signal;
        }
        if (!testing_support::can_preload) {
            continue;
        }
        for (const auto& [signal, status] : signals) {
            // Writing the answer, the whole input in the pipe.
            const std::string text = instance_ending_at(100000) + rest;
            Channel channel(socket);
            std::thread feeding;
            ASSERT_TRUE(feed(channel, text, feeding));
            int told[2];
            ASSERT_TRUE(testing_support::make_pipe(told));
            ASSERT_EQ(fcntl(told[1], F_SETFD, 0), 0);
            const pid_t pid = start(
                channel.read, 1,
                testing_support::preloading(
                    STALLED_WRITE_LIBRARY,
                    {"STALLED_WRITE_FROM=1", "STALLED_WRITE_HANG=" + std::to_string(told[1])}));
            close(told[1]);
            char byte = 0;
            ASSERT_EQ(read(told[0], &byte, 1), 1);
            kill(pid, signal);
            EXPECT_EQ(status_of(pid), status) << socket << " " << signal;
            close(told[0]);
            close(channel.write);
            EXPECT_EQ(drain(channel.read), text.substr(piece_end(0, 100000, text.size())))
                << "writing, " << socket << " " << signal;
        }
    }
}

TEST(GrpdistStreams, AWriterThatSpeedsUpAndSlowsDownCostsNoDescriptors) {
    // Fast, then a little at a time, over and over: grpdist goes from its
    // own reads to copies and back each time, and must make what copying
    // needs once.
    if (!std::filesystem::exists("/proc/self/fd")) {
        GTEST_SKIP() << "this system has no /proc/PID/fd to count a process's descriptors";
    }
    const std::string text = instance_ending_at(100000);
    Channel channel(false);
    const pid_t pid = start(channel.read, -1);
    const auto fds = std::filesystem::path("/proc") / std::to_string(pid) / "fd";
    const auto count = [&fds] {
        return std::distance(std::filesystem::directory_iterator(fds),
                             std::filesystem::directory_iterator());
    };
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto before = count();
    std::size_t at = 0;
    for (int round = 0; round < 6; ++round) {
        for (const std::size_t size : {std::size_t{4000}, std::size_t{100}, std::size_t{100}}) {
            ASSERT_EQ(write(channel.write, text.data() + at, size), static_cast<ssize_t>(size));
            at += size;
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
    }
    const auto after = count();
    kill(pid, SIGTERM);
    EXPECT_EQ(status_of(pid), 128 + SIGTERM);
    // At most a private pipe and /dev/null (none where the system cannot
    // copy a pipe).
    EXPECT_LE(after, before + 3);
}
