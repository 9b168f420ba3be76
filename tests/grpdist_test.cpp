// grpdist as its users run it: every shared case through the built program,
// with its input in a file on standard input (but those with a fault, which
// the systems' own runners play).
#include "cases.h"
#include "program.h"

#include <gtest/gtest.h>

TEST(Grpdist, SharedCases) {
    auto dir = testing_support::fresh_folder();
    cases::play_all(GRPDIST_CASES, "the end-to-end runner", [&dir](const cases::Case& c) {
        if (c.fault.kind != cases::FaultKind::none) {
            return cases::Played::elsewhere;
        }
        auto outcome = testing_support::run(GRPDIST, {}, c.input, dir);
        EXPECT_EQ(cases::shown(outcome.out), cases::shown(c.output)) << "line " << c.line;
        EXPECT_EQ(outcome.status, c.status) << "line " << c.line;
        EXPECT_EQ(outcome.err, "") << "line " << c.line;
        return cases::Played::yes;
    });
    std::filesystem::remove_all(dir);
}
