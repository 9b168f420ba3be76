// grpdist as its users run it: every shared case through the built program,
// with its input in a file on standard input (but those with a fault, which
// the systems' own runners play).
#include "cases.h"
#include "program.h"

#include <gtest/gtest.h>

TEST(Grpdist, SharedCases) {
    const auto all = cases::load(GRPDIST_CASES);
    ASSERT_FALSE(all.empty());
    auto dir = testing_support::fresh_folder();
    for (const auto& c : all) {
        if (c.fault.kind != cases::FaultKind::none) {
            continue;
        }
        auto outcome = testing_support::run(GRPDIST, {}, c.input, dir);
        EXPECT_EQ(cases::shown(outcome.out), cases::shown(c.output)) << "line " << c.line;
        EXPECT_EQ(outcome.status, c.status) << "line " << c.line;
        EXPECT_EQ(outcome.err, "") << "line " << c.line;
    }
    std::filesystem::remove_all(dir);
}
