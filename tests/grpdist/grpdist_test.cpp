// grpdist as its users run it: every shared case through the built program,
// with its input in a file on standard input and in a file named on the
// command line (but those with a fault, which the systems' own runners
// play), and the command lines it takes.
#include "cases.h"
#include "commands.h"
#include "offsets.h"
#include "preload.h"
#include "program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>

TEST(Grpdist, SharedCases) {
    const testing_support::Scratch dir;
    cases::play_all(GRPDIST_CASES, "the end-to-end runner", [&dir](const cases::Case& c) {
        if (c.fault.kind != cases::FaultKind::none) {
            return cases::Played::elsewhere;
        }
        // On standard input, and named on the command line.
        std::ofstream(dir / "case.in", std::ios::binary) << c.input;
        for (const bool named : {false, true}) {
            auto outcome = named ? testing_support::run(GRPDIST, {"case.in"}, "", dir)
                                 : testing_support::run(GRPDIST, {}, c.input, dir);
            const std::string what = "line " + std::to_string(c.line) + (named ? ", named" : "");
            EXPECT_EQ(cases::shown(outcome.out), cases::shown(c.output)) << what;
            EXPECT_EQ(outcome.status, c.status) << what;
            EXPECT_EQ(outcome.err, "") << what;
        }
        return cases::Played::yes;
    });
}

TEST(Grpdist, CommandLines) {
    const testing_support::Scratch dir;
    std::ofstream(dir / commands::chain_file, std::ios::binary) << commands::chain;
    std::ofstream(dir / commands::bad_file, std::ios::binary) << commands::bad;
    std::ofstream(dir / commands::dash_file, std::ios::binary) << commands::chain;
    std::filesystem::create_directory(dir / commands::folder);
    // Windows cannot open a folder as a file: ERROR_ACCESS_DENIED.
    const int folder_code = testing_support::windows ? 5 : EISDIR;
    auto rows = commands::grpdist(true, folder_code);
    if (testing_support::windows) {
        // How Windows programs are asked for help, where an option may
        // stand; after "--" it is a FILE, which Windows takes for a name of
        // a wrong form (ERROR_INVALID_NAME).
        rows.push_back({{"/?"}, 0, "Usage: grpdist [FILE]\n...", "", false});
        rows.push_back({{"--", "/?"}, 123, "", "grpdist: /?: ...", false});
        rows.push_back({{"--check", "--", "/?"}, 123, "", "grpdist: /?: ...", false});
        rows.push_back(
            {{"--overview", "--", "/?"}, 1, "\nno-groups: none\n...", "grpdist: /?: ...", false});
    }
    for (const commands::Row& row : rows) {
        std::string what = "grpdist";
        for (const auto& a : row.args) {
            what += " " + a;
        }
        auto outcome = testing_support::run(GRPDIST, row.args, commands::input, dir);
        EXPECT_EQ(outcome.status, row.status) << what;
        EXPECT_TRUE(commands::matches(outcome.out, row.out, testing_support::line_end))
            << what << ": " << cases::shown(outcome.out);
        EXPECT_TRUE(commands::matches(outcome.err, row.err, testing_support::line_end))
            << what << ": " << cases::shown(outcome.err);
        EXPECT_LE(std::ranges::count(outcome.err, '\n'), 1) << what;
        EXPECT_EQ(outcome.input_read > 0, row.read_input) << what;
    }
}

TEST(Grpdist, LeavesAFileWhereItsOwnReadsWould) {
    // Whatever grpdist does to read a file faster, it must leave the file
    // offset where its reads of 128 bytes end, as the program that reads
    // only as the solver asks does; a read that fails only once is met by
    // that program's own read, and so ends it. Failing reads take a library
    // of ours, which only a POSIX system loads ahead of its C library.
    const testing_support::Scratch dir;
    int unplayed = 0;
    for (const offsets::Case& c : offsets::cases()) {
        std::vector<std::string> env;
        if (c.bad_from >= 0) {
            if (!testing_support::can_preload) {
                ++unplayed;
                continue;
            }
            env = {"FAILING_READ_AT=" + std::to_string(c.bad_from)};
            if (c.once) {
                env.emplace_back("FAILING_READ_ONCE=1");
            }
            env = testing_support::preloading(FAILING_READ_LIBRARY, env);
        }
        for (const char* program : {GRPDIST, GRPDIST_PLAIN}) {
            if (c.once && program != std::string(GRPDIST)) {
                continue;
            }
            const std::string what = std::string(c.what) + ", " + program;
            const auto outcome = testing_support::run(program, {}, c.text, dir, env,
                                                      static_cast<long long>(c.start));
            EXPECT_EQ(outcome.out, c.output) << what;
            EXPECT_EQ(outcome.status, c.status) << what;
            EXPECT_EQ(outcome.input_read, static_cast<long long>(c.offset)) << what;
        }
    }
    // grpdist --check, which reads on, and stops as a run does; and
    // --overview, which reads as --check does.
    for (const char* mode : {"--check", "--overview"}) {
        for (const offsets::CheckCase& c : offsets::check_cases()) {
            const auto outcome = testing_support::run(GRPDIST, {mode}, c.text, dir);
            EXPECT_EQ(outcome.status, c.status) << mode << ", " << c.what;
            EXPECT_EQ(outcome.input_read, static_cast<long long>(c.offset))
                << mode << ", " << c.what;
        }
    }
    if (unplayed > 0 && !testing_support::windows) {
        GTEST_SKIP() << unplayed
                     << " rows with failing reads did not run: " << testing_support::no_preload;
    }
    if (unplayed > 0) {
        std::printf("%d rows with failing reads are for the POSIX runner\n", unplayed);
    }
}

TEST(Grpdist, MessagesAreWrittenWholeHoweverLong) {
    // A name of several KB that the system refuses, a long option that
    // grpdist refuses, and a long name that --check reports on: each line
    // whole, the system's reason and the hint after the name.
    const testing_support::Scratch dir;
    const std::string end = testing_support::line_end;
    const std::string long_name(5000, 'n');
    const auto refused = testing_support::run(GRPDIST, {long_name}, "", dir);
    const std::string head = "grpdist: " + long_name + ": ";
    EXPECT_NE(refused.status, 0);
    EXPECT_EQ(refused.err.substr(0, head.size()), head);
    EXPECT_GT(refused.err.size(), head.size() + end.size()) << "no reason given";
    EXPECT_EQ(refused.err.substr(refused.err.size() - end.size()), end);

    const std::string option = "-" + std::string(900, 'x');
    EXPECT_EQ(testing_support::run(GRPDIST, {option}, "", dir).err,
              "grpdist: " + option + ": unknown option (grpdist --help shows the usage)" + end);

    // A name of about 600 bytes for a file in the folder itself.
    std::string name;
    for (int i = 0; i < 300; ++i) {
        name += "./";
    }
    name += "t07.in";
    std::ofstream(dir / "t07.in", std::ios::binary) << "5 1 1 300 44 44 x\n";
    const auto checked = testing_support::run(GRPDIST, {"--check", name}, "", dir);
    EXPECT_EQ(checked.err,
              name + ":1:7: member 300 of group 1 is outside 0 to 255, taken as element 44" + end +
                  name + ":1:17: text after the end value, which is never read" + end);
    EXPECT_EQ(checked.status, 1);
}

TEST(Grpdist, FilesOfAnyName) {
    // Names in Cyrillic and in Chinese, as their users name files: each
    // opened by its name, and named as given in --check's reports.
    const testing_support::Scratch dir;
    for (const char* name : {"\u0444\u0430\u0439\u043b.txt", "\u6587\u4ef6.in"}) {
        const std::filesystem::path path =
            dir / std::filesystem::path(reinterpret_cast<const char8_t*>(name));
        std::ofstream(path, std::ios::binary) << "5 1 1 300 44 44";
        const auto answered = testing_support::run(GRPDIST, {name}, "", dir);
        EXPECT_EQ(answered.out, "0\r\n") << name;
        EXPECT_EQ(answered.status, 0) << name;
        const auto checked = testing_support::run(GRPDIST, {"--check", name}, "", dir);
        EXPECT_EQ(checked.err, std::string(name) +
                                   ":1:7: member 300 of group 1 is outside 0 to 255, taken as "
                                   "element 44" +
                                   testing_support::line_end)
            << name;
        EXPECT_EQ(checked.status, 1) << name;
    }
}
