// grpdist as its users run it: every shared case through the built program,
// with its input in a file on standard input and in a file named on the
// command line (but those with a fault, which the systems' own runners
// play), and the command lines it takes.
#include "cases.h"
#include "commands.h"
#include "program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

TEST(Grpdist, SharedCases) {
    auto dir = testing_support::fresh_folder();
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
    std::filesystem::remove_all(dir);
}

TEST(Grpdist, CommandLines) {
    auto dir = testing_support::fresh_folder();
    std::ofstream(dir / commands::chain_file, std::ios::binary) << commands::chain;
    std::ofstream(dir / commands::bad_file, std::ios::binary) << commands::bad;
    for (const commands::Row& row : commands::grpdist(true)) {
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
    std::filesystem::remove_all(dir);
}
