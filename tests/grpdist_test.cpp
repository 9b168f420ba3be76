// grpdist as its users run it: an instance on standard input, one line out.
#include "program.h"

#include <gtest/gtest.h>

namespace {

testing_support::Outcome grpdist(const std::string& input) {
    auto dir = testing_support::fresh_folder();
    auto outcome = testing_support::run(GRPDIST, {}, input, dir);
    std::filesystem::remove_all(dir);
    return outcome;
}

} // namespace

TEST(Grpdist, AnswersAndErrors) {
    struct Case {
        std::string input;
        int status;
        std::string output;
    };
    const Case cases[] = {
        {"5 3\r\n2 1 2\r\n2 2 3\r\n2 3 4\r\n1 4\r\n", 0, "2\r\n"},
        {"5 2\n1 1\n1 2\n1 2\n", 0, "-1\r\n"},
        {"5 1\n2 7 9\n7 9", 0, "0\r\n"},
        {"", 0, "0\r\n"},
        {"5 3\n2 1 2\n2 2 x\n", 106, "Runtime error 106 at 0001:00C5.\r\n"},
        {"5 101\n", 201, "Runtime error 201 at 0001:0062.\r\n"},
    };
    for (const Case& c : cases) {
        auto outcome = grpdist(c.input);
        EXPECT_EQ(outcome.out, c.output) << c.input;
        EXPECT_EQ(outcome.status, c.status) << c.input;
        EXPECT_EQ(outcome.err, "") << c.input;
    }
}
