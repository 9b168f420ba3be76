#include "memory_console.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using testing_support::MemoryConsole;
using testing_support::solve;

namespace {

// Every input is also fed in these read sizes; the answer must not change.
const std::size_t chunks[] = {1, 2, 7, 127, 128, 129, 1 << 20};

std::string error_line(int code, const char* where) {
    char line[40];
    (void)std::snprintf(line, sizeof line, "Runtime error %03d at %s.\r\n", code, where);
    return line;
}

constexpr const char* at_counts = "0001:0034";
constexpr const char* at_groups = "0001:0062";
constexpr const char* at_size = "0001:0091";
constexpr const char* at_value = "0001:00C5";
constexpr const char* at_ends = "0001:0118";
constexpr const char* at_none = "0001:01B3";
constexpr const char* at_same = "0001:01D6";
constexpr const char* at_moves = "0001:0201";
constexpr const char* at_close = "0001:0230";

void expect_solved(const std::string& input, int status, const std::string& output) {
    for (std::size_t chunk : chunks) {
        auto got = solve(input, chunk);
        EXPECT_EQ(got.output, output) << "input \"" << input << "\", reads of " << chunk;
        EXPECT_EQ(got.status, status) << "input \"" << input << "\", reads of " << chunk;
    }
}

std::string chain(int groups) {
    std::string text = "5 " + std::to_string(groups);
    for (int g = 1; g <= groups; ++g) {
        text += " 2 " + std::to_string(g) + " " + std::to_string(g + 1);
    }
    return text + " 1 " + std::to_string(groups + 1) + "\n";
}

} // namespace

// A token read as the start value compares equal, as a full 32-bit value, to
// the end value that follows: the answer is 0 exactly when the two agree.
TEST(Reader, Tokens) {
    struct Case {
        std::string token;
        std::int64_t value; // or 106 for a malformed token
        bool malformed = false;
    };
    const std::string zeros32(32, '0');
    const std::vector<Case> cases = {
        // decimal, with its boundaries
        {"0", 0},
        {"-0", 0},
        {"+0", 0},
        {"007", 7},
        {"300", 300},
        {"2147483647", 2147483647},
        {"+2147483647", 2147483647},
        {"-2147483648", -2147483648LL},
        {std::string(31, '0') + "9", 9},
        {"2147483648", 106, true},
        {"-2147483649", 106, true},
        {"99999999999999999999999999999999", 106, true},
        // hexadecimal, a 32-bit pattern
        {"$ff", 255},
        {"$FF", 255},
        {"$0", 0},
        {"+$10", 16},
        {"-$1", -1},
        {"$7FFFFFFF", 2147483647},
        {"$80000000", -2147483648LL},
        {"$FFFFFFFF", -1},
        {"-$FFFFFFFF", 1},
        {"-$80000000", -2147483648LL},
        {"$0000000000000000000000000000001", 1},
        {"$100000000", 106, true},
        // malformed forms
        {"+", 106, true},
        {"-", 106, true},
        {"$", 106, true},
        {"-$", 106, true},
        {"+-1", 106, true},
        {"--1", 106, true},
        {"$+1", 106, true},
        {"$-1", 106, true},
        {"1$", 106, true},
        {"$fg", 106, true},
        {"1,2", 106, true},
        {"0x10", 106, true},
        {"12abc", 106, true},
        {"1.5", 106, true},
        {"1e5", 106, true},
        // bytes above 32 all belong to a token
        {"\x7f", 106, true},
        {"1\x80", 106, true},
        {"\xff", 106, true},
    };
    for (const Case& c : cases) {
        if (c.malformed) {
            expect_solved("0 0 " + c.token + " 0", 106, error_line(106, at_ends));
            continue;
        }
        expect_solved("0 0 " + c.token + " " + std::to_string(c.value), 0, "0\r\n");
        expect_solved("0 0 " + c.token + " " + std::to_string(c.value ^ 1), 0, "-1\r\n");
    }
}

TEST(Reader, InputsAsAWhole) {
    struct Case {
        std::string input;
        std::string output;
    };
    const std::string zeros32(32, '0');
    const std::string pad(122, ' ');
    const std::vector<Case> cases = {
        // separators: every byte from 0 to 32 but 26
        {std::string("0\t1\r1\0005\x1f 5\x0b\x01\x7"
                     "5",
                     14),
         "0\r\n"},
        {"0 1 1 5 5 5", "0\r\n"},
        {"\n\n0 1\r\n1 5\r\n5 5", "0\r\n"},
        // tokens end after 32 bytes
        {"0 0 " + zeros32 + "7 7", "-1\r\n"},
        {"0 0 " + std::string(31, '0') + "7 7", "0\r\n"},
        {"0 1 1 " + zeros32 + "7 7 0", "0\r\n"},
        // tokens across the 128-byte buffer's end
        {pad + "0 0 123456 123456", "0\r\n"},
        {pad + "0 0 123456 123457", "-1\r\n"},
        // the end of input, and the end-of-file mark
        {"", "0\r\n"},
        {"\x1a", "0\r\n"},
        {"\x1a"
         "0 1 1 5 5 7",
         "0\r\n"},
        {"0 1 1 5 5\x1a 5", "-1\r\n"},
        {"0 1 1 5 5\x1a"
         "5",
         "-1\r\n"},
        {"0 1 1 5 5\x1a x", "-1\r\n"},
        {"0 1 2 5 0 5\x1a 7", "0\r\n"},
        {"5 1 3 7", "0\r\n"},
        {"5 1 3 7\x1a 9 9 9", "0\r\n"},
        {"5 0 4 4", "0\r\n"},
        {"5 1 2147483647", "0\r\n"},
        {"5 100 2147483647", "0\r\n"},
        // elements are the low 8 bits of a value
        {"0 1 3 256 -1 511 0 255", "0\r\n"},
        {"0 1 2 256 -1 1 255", "-1\r\n"},
        {"0 1 1 -256 0 44", "-1\r\n"},
        {"0 1 2 300 -256 0 44", "0\r\n"},
        // group sizes of 0 or below read no values
        {"0 2 -3 2 7 8 7 8", "0\r\n"},
        {"0 2 0 2 7 8 7 8", "0\r\n"},
        {"0 2 -3 1 7 7 8", "-1\r\n"},
        // nothing after the end value is read
        {"0 0 1 1 garbage", "0\r\n"},
        {"0 0 1 1 $", "0\r\n"},
    };
    for (const Case& c : cases) {
        expect_solved(c.input, 0, c.output);
    }
}

TEST(Answers, Examples) {
    struct Case {
        std::string input;
        std::string output;
    };
    const std::vector<Case> cases = {
        {"5 3 2 1 2 2 2 3 2 3 4 1 4", "2\r\n"},         // a chain
        {"5 4 2 1 2 2 2 3 2 3 4 2 1 4 1 4", "0\r\n"},   // with a shortcut
        {"5 1 2 7 9 7 9", "0\r\n"},                     // both ends in one group
        {"5 1 1 3 8 8", "0\r\n"},                       // equal ends in no group
        {"5 2 1 1 1 2 1 2", "-1\r\n"},                  // no overlap
        {"5 1 2 1 2 3 1", "-1\r\n"},                    // start in no group
        {"5 0 4 5", "-1\r\n"},                          //
        {"5 3 2 10 20 2 20 30 2 30 40 10 30", "1\r\n"}, // the shorter route wins
        {"5 3 2 10 20 0 2 30 40 10 40", "-1\r\n"},      // an empty group breaks a chain
        {chain(100), "99\r\n"},                         // the longest answer
        {chain(99), "98\r\n"},                          //
        {"5 1 1 1 1 257", "0\r\n"},                     // ends alike in their low 8 bits
        {"5 1 1 2 1 257", "-1\r\n"},                    // ... and in no group
        {"5 0 1 257", "-1\r\n"},                        //
        {"5 2 2 1 2 2 2 258 1 258", "0\r\n"},           // ... both in one group
        {"5 1 2 -1 0 $FFFFFFFF 0", "0\r\n"},            //
    };
    for (const Case& c : cases) {
        expect_solved(c.input, 0, c.output);
    }
}

TEST(Errors, EachStatementHasItsLocation) {
    struct Case {
        std::string input;
        int status;
        const char* where;
    };
    const std::vector<Case> cases = {
        {"x 1 1 1 1 1", 106, at_counts}, // the count that nothing needs
        {"5 x", 106, at_counts},          {"5 101", 201, at_groups}, {"5 -1 1 1", 201, at_groups},
        {"5 2147483647", 201, at_groups}, {"5 1 x", 106, at_size},   {"5 2 1 1 +", 106, at_size},
        {"5 1 2 1 x", 106, at_value},     {"5 0 1 x", 106, at_ends}, {"5 0 x 1", 106, at_ends},
    };
    for (const Case& c : cases) {
        expect_solved(c.input, c.status, error_line(c.status, c.where));
    }
}

TEST(Errors, FailedRead) {
    MemoryConsole console;
    console.input = "5 1 2 1";
    console.read_error = 9;
    auto got = console.solve();
    EXPECT_EQ(got.output, error_line(9, at_value));
    EXPECT_EQ(got.status, 9);
}

TEST(Errors, FailedWrite) {
    struct Case {
        std::string input;
        bool device;
        const char* where;
    };
    // A character device is written at the line's end, anything else when
    // the output is closed; either way the failure is reported.
    const std::vector<Case> cases = {
        {"5 2 1 1 1 2 1 2", true, at_none},
        {"5 0 4 4", true, at_same},
        {"5 3 2 1 2 2 2 3 2 3 4 1 4", true, at_moves},
        {"5 2 1 1 1 2 1 2", false, at_close},
        {"5 0 4 4", false, at_close},
    };
    for (const Case& c : cases) {
        MemoryConsole console;
        console.input = c.input;
        console.device = c.device;
        console.write_error = 28;
        auto got = console.solve();
        EXPECT_EQ(got.output, error_line(28, c.where)) << c.input;
        EXPECT_EQ(got.status, 28) << c.input;
    }
}

TEST(Output, ShortWritesAreCompleted) {
    for (bool device : {false, true}) {
        MemoryConsole console;
        console.input = chain(100);
        console.device = device;
        console.most_written = 1;
        EXPECT_EQ(console.solve().output, "99\r\n");
        console.input = "x";
        EXPECT_EQ(console.solve().output, error_line(106, at_counts));
    }
}

TEST(Output, RunsAgainAfterAnyOutcome) {
    // The tables are static; a second instance must not see the first.
    EXPECT_EQ(solve(chain(100)).output, "99\r\n");
    EXPECT_EQ(solve("5 1 x").status, 106);
    EXPECT_EQ(solve("5 2 1 1 1 2 1 2").output, "-1\r\n");
    EXPECT_EQ(solve("5 1 2 7 9 7 9").output, "0\r\n");
}
