// grpdist --make and --make-suite against what a POSIX system can do to
// them and to a suite's folder: a keyboard break while a write hangs, a
// size limit that cuts writes short, links inside the folder and a folder
// that is a dangling link, and a FIFO where a file of the suite is to go.
#include "child.h"
#include "preload.h"
#include "program.h"
#include "telling.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The exit status of `pid` if it ends within ten seconds; otherwise it is
// killed, and -1 returned.
int status_soon(pid_t pid) {
    for (int waited = 0; waited < 1000; ++waited) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    (void)testing_support::status_of(pid);
    return -1;
}

// The files under `dir` whose names end with ".part".
std::vector<std::string> parts_in(const fs::path& dir) {
    std::vector<std::string> parts;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (entry.path().string().ends_with(".part")) {
            parts.push_back(entry.path().string());
        }
    }
    return parts;
}

testing_support::Outcome make_suite(const fs::path& dir, const std::string& into,
                                    const std::string& seed = "1") {
    return testing_support::run(GRPDIST, {"--make-suite", into, "--seed", seed}, "", dir);
}

} // namespace

TEST(GrpdistSuite, AKeyboardBreakEndsTheMakersWith255AndLeavesNoPart) {
    if (!testing_support::can_preload) {
        GTEST_SKIP() << testing_support::no_preload;
    }
    // --make hangs writing its instance, --make-suite writing the part of
    // its first file beside the old one, which stays as it was.
    const testing_support::Scratch dir;
    fs::create_directories(dir / "suite" / "sample");
    std::ofstream(dir / "suite" / "sample" / "chain.in") << "old";
    const struct {
        std::vector<std::string> args;
        const char* stalled; // the first descriptor whose writes hang
    } rows[] = {
        {{"--make", "largest"}, "STALLED_WRITE_FROM=1"},
        {{"--make-suite", (dir / "suite").string()}, "STALLED_WRITE_FROM=3"},
    };
    for (const auto& row : rows) {
        const testing_support::Child child{
            .program = GRPDIST,
            .args = row.args,
            .out = open("/dev/null", O_WRONLY | O_CLOEXEC),
            .err = open("/dev/null", O_WRONLY | O_CLOEXEC),
            .env = testing_support::preloading(STALLED_WRITE_LIBRARY, {row.stalled})};
        const auto telling = testing_support::start_telling(child, "STALLED_WRITE_HANG");
        close(child.out);
        close(child.err);
        ASSERT_TRUE(testing_support::moment_came(telling)) << row.args[0];
        ASSERT_EQ(kill(telling.process, SIGINT), 0) << row.args[0];
        EXPECT_EQ(status_soon(telling.process), 255) << row.args[0];
    }
    EXPECT_EQ(parts_in(dir), std::vector<std::string>{});
    EXPECT_EQ(testing_support::read_file(dir / "suite" / "sample" / "chain.in"), "old");
}

TEST(GrpdistSuite, AFileThatCannotBeWrittenWholeLeavesTheOldOne) {
    // Under a size limit, the files past it fail with the system's reason,
    // the old ones stay whole beside their own answers, and no part is
    // left; the others are written.
    const testing_support::Scratch dir;
    ASSERT_EQ(make_suite(dir, "old", "2").status, 0);
    ASSERT_EQ(make_suite(dir, "new", "1").status, 0);
    fs::copy(dir / "old", dir / "cut", fs::copy_options::recursive);
    constexpr long limit = 50L * 1024;
    const testing_support::Child child{
        .program = GRPDIST,
        .args = {"--make-suite", "cut", "--seed", "1"},
        .out = open("/dev/null", O_WRONLY | O_CLOEXEC),
        .err = open((dir / "said").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600),
        .dir = dir.path(),
        .file_size_limit = limit};
    const pid_t pid = testing_support::start(child);
    close(child.out);
    close(child.err);
    EXPECT_EQ(testing_support::status_of(pid), 1);
    const std::string said = testing_support::read_file(dir / "said");
    EXPECT_NE(said.find("grpdist: cut/secret/largest.in: "), std::string::npos) << said;
    int kept = 0;
    int written = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir / "new")) {
        if (!entry.is_regular_file()) {
            continue;
        }
        const fs::path name = fs::relative(entry.path(), dir / "new");
        const std::string now = testing_support::read_file(dir / "cut" / name);
        const bool big = fs::file_size(entry.path()) > limit;
        // An .in too big for the limit leaves the old pair, .ans and all.
        fs::path in = name;
        in.replace_extension(".in");
        const bool old_pair = fs::file_size(dir / "new" / in) > limit;
        if (old_pair) {
            EXPECT_EQ(now, testing_support::read_file(dir / "old" / name)) << name;
            kept += big ? 1 : 0;
        } else {
            EXPECT_EQ(now, testing_support::read_file(entry.path())) << name;
            ++written;
        }
    }
    EXPECT_GE(kept, 2);
    EXPECT_GT(written, 60);
    EXPECT_EQ(parts_in(dir), std::vector<std::string>{});
}

TEST(GrpdistSuite, LinksInsideTheFolderAreReplacedNeverFollowed) {
    // A link to a file outside, one to a file that is not there, one to a
    // file that holds the very bytes to be written: each becomes a file
    // of the suite's own, and nothing outside is touched or made. A link
    // where a folder of the suite goes is refused, and so is a DIR that is
    // a dangling link.
    const testing_support::Scratch dir;
    ASSERT_EQ(make_suite(dir, "model").status, 0);
    fs::create_directories(dir / "suite" / "secret");
    std::ofstream(dir / "victim") << "victim";
    fs::copy_file(dir / "model" / "secret" / "one-group.in", dir / "same");
    fs::create_symlink(dir / "victim", dir / "suite" / "secret" / "element-0.in");
    fs::create_symlink(dir / "new", dir / "suite" / "secret" / "no-groups.in");
    fs::create_symlink(dir / "same", dir / "suite" / "secret" / "one-group.in");
    ASSERT_EQ(make_suite(dir, "suite").status, 0);
    EXPECT_EQ(testing_support::read_file(dir / "victim"), "victim");
    EXPECT_FALSE(fs::exists(dir / "new"));
    for (const char* name : {"element-0.in", "no-groups.in", "one-group.in"}) {
        const fs::path path = dir / "suite" / "secret" / name;
        EXPECT_FALSE(fs::is_symlink(path)) << name;
        EXPECT_EQ(testing_support::read_file(path),
                  testing_support::read_file(dir / "model" / "secret" / name))
            << name;
    }

    fs::create_directories(dir / "linked");
    fs::create_symlink(dir, dir / "linked" / "secret");
    const auto linked = make_suite(dir, "linked");
    EXPECT_EQ(linked.status, 1);
    EXPECT_EQ(linked.err.find("grpdist: linked/secret: "), 0U) << linked.err;
    EXPECT_FALSE(fs::exists(dir / "no-groups.in"));

    fs::create_symlink(dir / "nowhere", dir / "dangling");
    const auto dangling = make_suite(dir, "dangling");
    EXPECT_EQ(dangling.status, 1);
    EXPECT_EQ(dangling.err.find("grpdist: dangling: "), 0U) << dangling.err;
    EXPECT_EQ(dangling.err.find("File exists"), std::string::npos) << dangling.err;
}

TEST(GrpdistSuite, AFifoWhereAFileGoesIsReplacedWithoutWaiting) {
    const testing_support::Scratch dir;
    fs::create_directories(dir / "suite" / "sample");
    ASSERT_EQ(mkfifo((dir / "suite" / "sample" / "chain.in").c_str(), 0600), 0);
    const pid_t pid = testing_support::start(
        {.program = GRPDIST, .args = {"--make-suite", "suite"}, .dir = dir.path()});
    EXPECT_EQ(status_soon(pid), 0);
    EXPECT_TRUE(fs::is_regular_file(dir / "suite" / "sample" / "chain.in"));
}
