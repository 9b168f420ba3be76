// grpdist on pipes and sockets: every shared case through a pipe, streams
// left non-blocking, and what grpdist takes off them: `producer | {
// grpdist; cat; }` hands cat the rest, which must be what the solver's own
// 128-byte reads would have left, however it ends. grpdist reads such a
// stream only as the solver asks; these rows would catch a way of reading
// it faster that took more.
#include "cases.h"
#include "child.h"
#include "offsets.h"
#include "pipes.h"
#include "preload.h"
#include "telling.h"

#include <gtest/gtest.h>

#include <chrono>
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
using testing_support::Pipe;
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
            // As large as Linux lets a pipe be, so that the rows fit whole.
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

TEST(GrpdistPipes, SharedCases) {
    // From a pipe grpdist reads as it does from a terminal, not as from a
    // file. It may stop reading before the input ends, and the pipe then
    // refuses the rest.
    (void)std::signal(SIGPIPE, SIG_IGN);
    cases::play_all(GRPDIST_CASES, "the pipe runner", [](const cases::Case& c) {
        if (c.fault.kind != cases::FaultKind::none) {
            return cases::Played::elsewhere;
        }
        const Pipe in;
        const Pipe out;
        const pid_t pid = start(in.read, out.write);
        close(in.read);
        close(out.write);
        (void)testing_support::write_all(in.write, c.input);
        close(in.write);
        EXPECT_EQ(cases::shown(drain(out.read)), cases::shown(c.output)) << "line " << c.line;
        EXPECT_EQ(status_of(pid), c.status) << "line " << c.line;
        return cases::Played::yes;
    });
}

TEST(GrpdistPipes, NonBlockingStreamsAreWaitedOn) {
    // Input arrives slowly on a non-blocking pipe, and the output pipe is
    // full when grpdist comes to write; it must wait for both.
    const Pipe in;
    const Pipe out;
    ASSERT_EQ(fcntl(in.read, F_SETFL, O_NONBLOCK), 0);
    ASSERT_EQ(fcntl(out.write, F_SETFL, O_NONBLOCK), 0);
    const std::string filler = testing_support::fill(out.write);
    const pid_t pid = start(in.read, out.write);
    close(in.read);
    close(out.write);
    for (const char* part : {"5 3\n2 1 2\n", "2 2 3\n2 3 4\n", "1 4"}) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_GT(write(in.write, part, std::strlen(part)), 0);
    }
    close(in.write);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(drain(out.read), filler + "2\r\n");
    EXPECT_EQ(status_of(pid), 0);
}

TEST(GrpdistPipes, TakesOffAPipeOrSocketWhatItsOwnReadsWould) {
    // Inputs that end before, at and after 32 KB, 64 KB, 512 KB and 1 MB,
    // the sizes that buffers of streams and of readers take; one with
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
            const Pipe out;
            const pid_t pid = start(channel.read, out.write);
            close(out.write);
            // The input ends when all of it has gone in (the rest waits
            // in the channel for the test to read).
            if (feeding.joinable()) {
                feeding.join();
            }
            close(channel.write);
            EXPECT_EQ(drain(out.read), c.output) << what;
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

TEST(GrpdistPipes, AStallingWriterIsServedAsItWrites) {
    // The writer gives a few bytes at a time and waits between them; each
    // piece must come back as soon as it is written, and the rest be left.
    const std::string text = instance_ending_at(3000) + std::string(10000, ' ') + "REST";
    for (const bool socket : {false, true}) {
        Channel channel(socket);
        const Pipe out;
        const pid_t pid = start(channel.read, out.write);
        close(out.write);
        for (std::size_t at = 0; at < text.size(); at += 100) {
            (void)testing_support::write_all(channel.write, text.substr(at, 100));
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        close(channel.write);
        EXPECT_EQ(drain(out.read), "0\r\n");
        EXPECT_EQ(status_of(pid), 0);
        const std::size_t taken = text.size() - drain(channel.read).size();
        EXPECT_GE(taken, 3001U) << socket;
        EXPECT_LT(taken, 3001U + piece) << socket;
    }
}

TEST(GrpdistPipes, SignalsLeaveAPipeOrSocketWhereItsOwnReadsWould) {
    // A keyboard break or SIGTERM comes while grpdist waits for more of the
    // input, or while the answer's write hangs as on a full pipe: the
    // stream must have lost what the solver read, and nothing more.
    const std::string start_of = instance_ending_at(100000).substr(0, 60000);
    const std::string rest = std::string(2000, ' ') + "REST";
    const std::pair<int, int> signals[] = {{SIGINT, 255}, {SIGTERM, 128 + SIGTERM}};
    for (const bool socket : {false, true}) {
        for (const auto& [signal, status] : signals) {
            // Waiting: everything written so far has been read, as a writer
            // that waits for its reader needs.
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
            const auto telling = testing_support::start_telling(
                {.program = GRPDIST,
                 .in = channel.read,
                 .env =
                     testing_support::preloading(STALLED_WRITE_LIBRARY, {"STALLED_WRITE_FROM=1"})},
                "STALLED_WRITE_HANG");
            ASSERT_TRUE(testing_support::moment_came(telling));
            const pid_t pid = telling.process;
            kill(pid, signal);
            EXPECT_EQ(status_of(pid), status) << socket << " " << signal;
            close(channel.write);
            EXPECT_EQ(drain(channel.read), text.substr(piece_end(0, 100000, text.size())))
                << "writing, " << socket << " " << signal;
        }
    }
}
