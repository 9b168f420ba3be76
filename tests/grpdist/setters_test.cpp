// grpdist --check and --explain, as problem setters run them: what --check
// says of each kind of slip, and the routes that --explain gives, held
// against an instance read apart from the program.
#include "cases.h"
#include "commands.h"
#include "draws.h"
#include "instances.h"
#include "program.h"
#include "reference.h"
#include "wrongs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace {

// `text` with its lines ended as the system ends them.
std::string local(const std::string& text) {
    return commands::with_line_ends(text, testing_support::line_end);
}

testing_support::Outcome run(const std::vector<std::string>& args, const std::string& input) {
    const testing_support::Scratch dir;
    auto outcome = testing_support::run(GRPDIST, args, input, dir);
    return outcome;
}

struct CheckRow {
    std::string input;
    std::string said;     // on standard error; status 1 when not empty
    std::string accept{}; // the value of --accept, if any
};

// Each message is "standard input:LINE:COLUMN: what".
const std::vector<CheckRow> check_rows = {
    // Clean, in each form the format allows.
    {"5 3 2 1 2 2 2 3 2 3 4 1 4", ""},
    {"5 3 2 1 2 2 2 3 2 3 4 1 4\n", ""},
    {"5\r\n1\r\n2 1 2\r\n1\r\n2\r\n", ""},
    {"$5 $2 2 $0A $ff 1 $FF $0a $Ff\n", ""},
    {"5\t0\t0 255 \r\n\t \n", ""},
    {"5 0 7 7", ""},
    // An end-of-file byte after the end value and blanks ends the text, as a
    // DOS editor saves it.
    {"5 0 7 7\x1a", ""},
    {"5 0 7 7 \r\n\x1a", ""},
    {"5 0 7 7\r\n\x1a\r\n\x1a", ""},

    // The input ending early, and an end-of-file byte.
    {"", "standard input:1:1: the input ends before the count N; from there on every number "
         "reads as 0\n"},
    {"5 2 1 7", "standard input:1:8: the input ends before the size of group 2; from there on "
                "every number reads as 0\n"},
    {"5 1 3 1 2\n", "standard input:2:1: the input ends before member 3 of group 1; from there "
                    "on every number reads as 0\n"},
    {"5 0 1", "standard input:1:6: the input ends before the end value; from there on every "
              "number reads as 0\n"},
    {"5 1 1 1 \x1a 1", "standard input:1:9: an end-of-file byte before the start value; from "
                       "there on every number reads as 0\n"},

    // Values outside their ranges.
    {"5 101 1 1", "standard input:1:3: 101 groups, outside 0 to 100: refused with error 201\n"},
    {"5 -1", "standard input:1:3: -1 groups, outside 0 to 100: refused with error 201\n"},
    {"5 1 -2 1 1", "standard input:1:5: group 1 has size -2: read as empty\n"},
    {"5 1 1 300 44 44",
     "standard input:1:7: member 300 of group 1 is outside 0 to 255, taken as element 44\n"},
    {"5 1 2 1 2 257 2",
     "standard input:1:11: start value 257 is outside 0 to 255, taken as element 1\n"},
    {"5 0 1 -1", "standard input:1:7: end value -1 is outside 0 to 255, taken as element 255\n"},

    // Tokens that the reader takes otherwise than they look.
    {"5 0 1 00000000000000000000000000000001234",
     "standard input:1:39: a number of 35 bytes, split here after its 32nd: read as 2 numbers\n"
     "standard input:1:39: text after the end value, which is never read\n"},
    {"5 0 1 12345678901234567890123456789012345",
     "standard input:1:7: malformed number \"12345678901234567890123456789012\", refused with "
     "error 106\n"},
    {"5 x", "standard input:1:3: malformed number \"x\", refused with error 106\n"},
    {"5\n1\n2 1 \xff"
     "1\n",
     "standard input:3:5: malformed number \"\\xFF1\", refused with error 106\n"},
    {"5 0 1 2 3", "standard input:1:9: text after the end value, which is never read\n"},
    {"5\x01 0 1\x0b 2\n", "standard input:1:2: control byte 0x01 between numbers\n"
                          "standard input:1:7: control byte 0x0B between numbers\n"},
    // A run of one slip is one report.
    {"5\x01\x01\x01 0\x01\x02\x02 1 2",
     "standard input:1:2: control byte 0x01 between numbers (3 in a row, to 1:4)\n"
     "standard input:1:7: control byte 0x01 between numbers\n"
     "standard input:1:8: control byte 0x02 between numbers (2 in a row, to 1:9)\n"},
    {"5 0 " + std::string(33, '0') + " 7",
     "standard input:1:37: a number of 33 bytes, split here after its 32nd: read as 2 numbers\n"
     "standard input:1:39: text after the end value, which is never read\n"},
    // A token of more than 64 bytes is one report, however many numbers
    // it is read as: here the three members of group 1, and then the
    // rest of the end value, which is never read.
    {"5 1 3 " + std::string(70, '0') + "7 9 9",
     "standard input:1:39: a number of 71 bytes, split here after its 32nd: read as 3 numbers\n"},
    {"5 0 " + std::string(70, '0') + "7",
     "standard input:1:37: a number of 71 bytes, split here after its 32nd: read as 3 numbers\n"
     "standard input:1:69: text after the end value, which is never read\n"},

    // Several at once, each where it stands, in the order of the text: a
    // token's own slip before its split.
    {"5 1 2 300\r\n257 9 9 y\n",
     "standard input:1:7: member 300 of group 1 is outside 0 to 255, taken as element 44\n"
     "standard input:2:1: member 257 of group 1 is outside 0 to 255, taken as element 1\n"
     "standard input:2:9: text after the end value, which is never read\n"},
    {"5 0 -" + std::string(30, '0') + "17",
     "standard input:1:5: start value -1 is outside 0 to 255, taken as element 255\n"
     "standard input:1:37: a number of 33 bytes, split here after its 32nd: read as 2 numbers\n"},

    // A file saved with a UTF-8 byte-order mark.
    {"\xef\xbb\xbf"
     "5 0 1 1",
     "standard input:1:1: a UTF-8 byte-order mark, read as the start of malformed number "
     "\"\\xEF\\xBB\\xBF5\", refused with error 106\n"},

    // Slips that the setter means: those of the kinds accepted are taken as
    // clean, the others still reported. Run-time errors cannot be accepted.
    {"5 1 1 300 44 44", "", "wrapped-value"},
    {"5 1 1 300 44 44",
     "standard input:1:7: member 300 of group 1 is outside 0 to 255, taken as element 44\n",
     "negative-size,control-byte"},
    {"5\x01 1 -2 300 1 x", "standard input:1:15: text after the end value, which is never read\n",
     "negative-size,control-byte,wrapped-value"},
    {"5 1 3 7\x1a", "", "missing-numbers"},
    {"5 0 " + std::string(32, '0') + "7 x", "", "long-token,text-after-end"},
    {"5\x01 1 -2 300 1 x", "", "all"},
    {"5 x", "standard input:1:3: malformed number \"x\", refused with error 106\n", "all"},
    {"5 101 1 1", "standard input:1:3: 101 groups, outside 0 to 100: refused with error 201\n",
     "all"},
};

TEST(Check, SaysWhereTheTextAndWhatIsReadDiffer) {
    for (const CheckRow& row : check_rows) {
        std::vector<std::string> args = {"--check"};
        if (!row.accept.empty()) {
            args.push_back("--accept=" + row.accept);
        }
        const auto outcome = run(args, row.input);
        const std::string what = cases::shown(row.input);
        EXPECT_EQ(outcome.err, local(row.said)) << what;
        EXPECT_EQ(outcome.out, "") << what;
        EXPECT_EQ(outcome.status, row.said.empty() ? 0 : 1) << what;
    }
}

// --check --strict: the canonical layout, plain decimal and the bounds,
// each departure where it stands, after what grpdist reads of the same
// bytes.
const std::vector<CheckRow> strict_rows = {
    // Clean: the canonical forms, a group of size 0 and none at all.
    {"5 0\n4 4\n", ""},
    {"5 1\n0\n4 4\n", ""},
    {"5 2\n2 1 2\n1 3\n1 3\n", ""},
    {"0 0\n0 255\n", ""},

    // Plain decimal.
    {"+5 0\n4 4\n", "standard input:1:1: the count N is written \"+5\", with a plus sign\n"},
    {"5 0\n02 4\n", "standard input:2:1: the start value is written \"02\", with a leading zero\n"},
    {"5 0\n4 -0\n", "standard input:2:3: the end value is written \"-0\", as minus zero\n"},
    {"5 1\n1 $ff\n4 4\n",
     "standard input:2:3: element 1 of group 1 is written \"$ff\", in hexadecimal\n"},

    // The layout: one space between numbers, a line for N and M, one for
    // each group and one for the ends, each ended by a line feed, and
    // nothing after the last.
    {"5  0\n4 4\n",
     "standard input:1:3: before the group count M: a second space between two numbers\n"},
    {"5\t0\n4 4\n", "standard input:1:2: before the group count M: a tab where one space stands\n"},
    {"5 0\r\n4 4\n", "standard input:1:4: before the start value: a carriage return; a line ends "
                     "with a line feed alone\n"},
    {"5\n0\n4 4\n",
     "standard input:1:2: before the group count M: a line end where one space stands\n"},
    {"5 1 1 7\n4 4\n",
     "standard input:1:4: before the size of group 1: a blank where a line end stands\n"},
    {"5 0 \n4 4\n", "standard input:1:4: before the start value: a blank at the end of a line\n"},
    {"5 0\n\n4 4\n", "standard input:2:1: before the start value: an empty line\n"},
    {" 5 0\n4 4\n", "standard input:1:1: before the count N: a blank at the start of a line\n"},
    {"5 0\n4 4", "standard input:2:4: the last line without its line end\n"},
    {"5 0\n4 4 \n", "standard input:2:4: after the end value: a blank at the end of a line\n"},
    {"5 0\n4 4\n\n", "standard input:3:1: more after the end of the last line\n"},
    {"5 0\n4 4\n\x1a", "standard input:3:1: more after the end of the last line\n"},

    // The bounds, named as a validator names the fields, after what a run
    // reads of the value.
    {"5 2\n1 1\n2 7 300\n7 7\n",
     "standard input:3:5: member 300 of group 2 is outside 0 to 255, taken as element 44\n"
     "standard input:3:5: element 2 of group 2 is 300, outside 0 to 255\n"},
    {"5 1\n-1\n4 4\n", "standard input:2:1: group 1 has size -1: read as empty\n"
                       "standard input:2:1: the size of group 1 is -1, outside 0 to 256\n"},
    {"-5 0\n4 4\n", "standard input:1:1: the count N is -5, outside 0 to 2147483647\n"},
    {"5 0\n256 4\n", "standard input:2:1: start value 256 is outside 0 to 255, taken as element 0\n"
                     "standard input:2:1: the start value is 256, outside 0 to 255\n"},

    // The strict kinds, accepted as the others are.
    {"5\t0\n02 4 \n", "", "layout,number-form"},
    {"5 0\n256 4\n", "standard input:2:1: the start value is 256, outside 0 to 255\n",
     "wrapped-value"},
};

TEST(Check, StrictHoldsTheLayoutTheFormsAndTheBounds) {
    for (const CheckRow& row : strict_rows) {
        std::vector<std::string> args = {"--check", "--strict"};
        if (!row.accept.empty()) {
            args.push_back("--accept=" + row.accept);
        }
        const auto outcome = run(args, row.input);
        const std::string what = cases::shown(row.input);
        EXPECT_EQ(outcome.err, local(row.said)) << what;
        EXPECT_EQ(outcome.status, row.said.empty() ? 0 : 1) << what;
        // Without --strict, the layout is no slip.
        if (row.said.find("before ") != std::string::npos && row.accept.empty()) {
            EXPECT_EQ(run({"--check"}, row.input).status, 0) << what;
        }
    }
    // A size above 256.
    std::string many = "5 1\n257";
    for (int i = 0; i < 257; ++i) {
        many += " " + std::to_string(i % 256);
    }
    EXPECT_EQ(run({"--check", "--strict"}, many + "\n4 4\n").err,
              local("standard input:2:1: the size of group 1 is 257, outside 0 to 256\n"));
}

TEST(Check, StopsAfterAHundredReports) {
    // 150 members out of range, each its own slip; and a megabyte of NUL
    // bytes, one run of a slip, said in pieces of 65536.
    std::string input = "5 1 150";
    std::string said;
    for (int i = 1; i <= 150; ++i) {
        const std::string value = std::to_string(255 + i);
        if (i <= 100) {
            said += "standard input:1:" + std::to_string(input.size() + 2) + ": member " + value +
                    " of group 1 is outside 0 to 255, taken as element " + std::to_string(i - 1) +
                    "\n";
        } else if (i == 101) {
            said += "standard input:1:" + std::to_string(input.size() + 2) +
                    ": 100 slips already; the check stops here\n";
        }
        input += " " + value;
    }
    const auto many = run({"--check"}, input + " 1 1");
    EXPECT_EQ(many.err, local(said));
    EXPECT_EQ(many.status, 1);

    const auto nul = run({"--check"}, std::string(1 << 20, '\0'));
    std::string runs;
    for (long from = 1; from <= 1 << 20; from += 65536) {
        runs += "standard input:1:" + std::to_string(from) +
                ": control byte 0x00 between numbers (65536 in a row, to 1:" +
                std::to_string(from + 65535) + ")\n";
    }
    EXPECT_EQ(nul.err, local(runs + "standard input:1:1048577: the input ends before the count "
                                    "N; from there on every number reads as 0\n"));
    EXPECT_EQ(nul.status, 1);

    // Accepted slips are not reported, and so never stop the check: the
    // 150 members above are clean where they are accepted, in --check and
    // --overview alike. Others still stop it: bytes 1 and 2 in turn are
    // each a slip of its own.
    const auto accepted = run({"--check", "--accept", "wrapped-value"}, input + " 1 1");
    EXPECT_EQ(accepted.err, "");
    EXPECT_EQ(accepted.status, 0);
    const auto seen = run({"--overview", "--accept", "wrapped-value"}, input + " 1 1");
    EXPECT_TRUE(seen.out.starts_with(local("standard input: groups=1 values=150 answer=0 ")))
        << seen.out;
    EXPECT_EQ(seen.status, 0);
    std::string turns;
    for (int i = 0; i < 75; ++i) {
        turns += "\x01\x02";
    }
    const auto overview = run({"--overview"}, turns);
    EXPECT_EQ(overview.out.substr(0, overview.out.find('\n') + 1),
              local("standard input: groups=0 values=0 slips=100+\n"));
    EXPECT_EQ(overview.err, "");
    EXPECT_EQ(overview.status, 1);
}

TEST(Check, EachFileOfASuiteIsReadAndNamedAsItself) {
    // A FILE that begins with "-" is named so; a FILE read after one that
    // stopped early gets none of that one's bytes, which a block read
    // ahead holds.
    const testing_support::Scratch dir;
    std::ofstream(dir / "-y", std::ios::binary) << "5 1 1 300 44 44\n";
    std::ofstream(dir / "bad.in", std::ios::binary) << "5 x " << std::string(3000, '7') << "\n";
    std::ofstream(dir / "good.in", std::ios::binary) << "5 1 2 1 2 1 2\n";
    const auto dash = testing_support::run(GRPDIST, {"--check", "--", "-y"}, "", dir);
    EXPECT_EQ(dash.err,
              local("-y:1:7: member 300 of group 1 is outside 0 to 255, taken as element 44\n"));
    const auto suite = testing_support::run(GRPDIST, {"--check", "bad.in", "good.in"}, "", dir);
    EXPECT_EQ(suite.err, local("bad.in:1:3: malformed number \"x\", refused with error 106\n"));
    EXPECT_EQ(suite.status, 1);
    const auto told = testing_support::run(GRPDIST, {"--overview", "bad.in", "good.in"}, "", dir);
    EXPECT_TRUE(told.out.starts_with(local("bad.in: groups=0 values=0 error=106\n"
                                           "good.in: groups=1 values=2 answer=0 one-group "
                                           "same-group\n")))
        << told.out;
}

TEST(Check, NamesTheFileItReads) {
    const testing_support::Scratch dir;
    std::ofstream(dir / "t07.in", std::ios::binary) << "5 1 1 300 44 44\n";
    const auto outcome = testing_support::run(GRPDIST, {"--check", "t07.in"}, "5 0 1 1", dir);
    EXPECT_EQ(
        outcome.err,
        local("t07.in:1:7: member 300 of group 1 is outside 0 to 255, taken as element 44\n"));
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.input_read, 0);
}

const std::string tie_line =
    "other routes are as short; the one with the lowest group numbers is shown";

struct ExplainRow {
    std::string input;
    std::string out;      // the answer line, then the route
    std::string err{};    // the slips that the run met, on standard error
    std::string accept{}; // the value of --accept, if any
};

// 150 members of 256, each a slip, and then the 7 that the route takes.
const std::string past_a_hundred = [] {
    std::string text = "5 2 151";
    for (int i = 0; i < 150; ++i) {
        text += " 256";
    }
    return text + " 7 2 7 8 0 8";
}();

const std::string many_runs =
    "5 1 10 1 2 3 4 5 7 9 10 11 12 1 12"; // a group of runs and lone members

const std::vector<ExplainRow> explain_rows = {
    {"5 3 2 1 2 2 2 3 2 3 4 1 4", "2\r\n"
                                  "group 1 {1 2} holds the start element 1, shares 2 with group 2\n"
                                  "group 2 {2 3} shares 3 with group 3\n"
                                  "group 3 {3 4} holds the end element 4\n"},
    // Of two routes as short, the one through the lower group numbers, at
    // each step, and the tie said after it.
    {"5 4 2 1 6 2 1 5 2 6 9 2 5 9 1 9",
     "1\r\n"
     "group 1 {1 6} holds the start element 1, shares 6 with group 3\n"
     "group 3 {6 9} holds the end element 9\n" +
         tie_line + "\n"},
    {"5 3 3 1 5 6 2 6 9 2 5 9 1 9",
     "1\r\n"
     "group 1 {1 5 6} holds the start element 1, shares 6 with group 2\n"
     "group 2 {6 9} holds the end element 9\n" +
         tie_line + "\n"},
    // An answer of 0 that two groups give, and equal values, which no
    // route gives.
    {"5 2 2 1 2 2 1 2 1 2",
     "0\r\ngroup 1 {1 2} holds the start element 1 and the end element 2\n" + tie_line + "\n"},
    {"5 2 1 7 1 7 7 7", "0\r\nthe start and end values are equal: 7\n"},
    // A group's members once each, as elements, a run of three or more as
    // its first and last.
    {"5 2 4 2 258 2 7 1 7 258 7",
     "0\r\ngroup 1 {2 7} holds the start element 2 and the end element 7\n",
     "grpdist: standard input: 2 slips; grpdist --check shows where\n"},
    {many_runs, "0\r\ngroup 1 {1-5 7 9-12} holds the start element 1 and the end element 12\n"},
    {testing_support::one_full_group(),
     "0\r\ngroup 1 {0-255} holds the start element 3 and the end element 7\n"},
    {"5 1 1 1 257 1", "0\r\ngroup 1 {1} holds the start element 1 and the end element 1\n",
     "grpdist: standard input: 1 slip; grpdist --check shows where\n"},
    {"5 0 7 7", "0\r\nthe start and end values are equal: 7\n"},
    {"", "0\r\nthe start and end values are equal: 0\n",
     "grpdist: standard input: 1 slip; grpdist --check shows where\n"},
    {"5 0 257 1", "-1\r\nno group holds the start element 1\n",
     "grpdist: standard input: 1 slip; grpdist --check shows where\n"},
    {"5 2 2 1 2 2 3 4 1 4",
     "-1\r\ngroups reached from the start element 1: 1; none holds the end element 4\n"},
    // The last group among those reached, and element 255 as the only one
    // that two groups share.
    {"5 3 2 1 2 1 7 2 2 3 1 9",
     "-1\r\ngroups reached from the start element 1: 1 3; none holds the end element 9\n"},
    {"5 2 2 1 255 2 255 9 1 9",
     "1\r\n"
     "group 1 {1 255} holds the start element 1, shares 255 with group 2\n"
     "group 2 {9 255} holds the end element 9\n"},
    // A run that ends in an error has no route to show; the error is no
    // slip.
    {"5 x", "Runtime error 106 at 0001:0034.\r\n"},
    // Only the slips that a run reads, and those not accepted.
    {"5 0 1 2 garbage\x01", "-1\r\nno group holds the start element 1\n"},
    {"5\x01 0 1 2", "-1\r\nno group holds the start element 1\n",
     "grpdist: standard input: 1 slip; grpdist --check shows where\n"},
    {"5 1 1 1 257 1", "0\r\ngroup 1 {1} holds the start element 1 and the end element 1\n", "",
     "wrapped-value"},
    {"5\x01 0 300 2", "-1\r\nno group holds the start element 44\n",
     "grpdist: standard input: 1 slip; grpdist --check --accept control-byte shows where\n",
     "control-byte"},
    // The kinds, in the one word that --accept takes; the slips before a
    // run-time error; and more slips than --check tells, read on past.
    {"5\x01 0 300 2", "-1\r\nno group holds the start element 44\n",
     "grpdist: standard input: 1 slip; grpdist --check --accept negative-size,control-byte "
     "shows where\n",
     "control-byte,negative-size"},
    {"5 1 2 300 x 4", "Runtime error 106 at 0001:00C5.\r\n",
     "grpdist: standard input: 1 slip; grpdist --check shows where\n"},
    {past_a_hundred,
     "1\r\ngroup 1 {0 7} holds the start element 0, shares 7 with group 2\n"
     "group 2 {7 8} holds the end element 8\n",
     "grpdist: standard input: 150 slips; grpdist --check shows where\n"},
};

TEST(Explain, GivesTheRouteBehindTheAnswer) {
    for (const ExplainRow& row : explain_rows) {
        std::vector<std::string> args = {"--explain"};
        if (!row.accept.empty()) {
            args.insert(args.end(), {"--accept", row.accept});
        }
        const auto outcome = run(args, row.input);
        const std::string what = cases::shown(row.input);
        EXPECT_EQ(cases::shown(outcome.out), cases::shown(local(row.out))) << what;
        EXPECT_EQ(outcome.err, local(row.err)) << what;
        EXPECT_EQ(outcome.status, row.out[0] == 'R' ? 106 : 0) << what;
    }
}

TEST(Explain, PointsAtTheFileThatCheckShows) {
    // The FILE as the system's shell takes it whole, and as a FILE.
    const std::string q = testing_support::windows ? "\"" : "'";
    const struct {
        std::string file;
        std::string word;
    } rows[] = {
        {"t07.in", "t07.in"},
        {"-x.in", "-- -x.in"},
        {"a b.in", q + "a b.in" + q},
        {"-a b.in", "-- " + q + "-a b.in" + q},
        {"it's.in", testing_support::windows ? "\"it's.in\"" : "'it'\\''s.in'"},
    };
    for (const auto& row : rows) {
        const testing_support::Scratch dir;
        std::ofstream(dir / row.file, std::ios::binary) << "5 1 1 300 44 45\n";
        const auto outcome = testing_support::run(GRPDIST, {"--explain", "--", row.file}, "", dir);
        EXPECT_EQ(outcome.out, local("-1\r\ngroups reached from the start element 44: 1; none "
                                     "holds the end element 45\n"));
        EXPECT_EQ(outcome.err, local("grpdist: " + row.file + ": 1 slip; grpdist --check " +
                                     row.word + " shows where\n"));
        EXPECT_EQ(outcome.status, 0);
    }
}

// --draw: the drawing's whole text for a route beside a group that it
// does not take and one that nothing reaches, and for ends that no route
// joins.
const std::string drawing_head = "graph instance {\n"
                                 "  rankdir=LR;\n"
                                 "  node [shape=box, fontname=\"Helvetica\"];\n"
                                 "  edge [fontname=\"Helvetica\", fontsize=10];\n";
const std::string on_route = R"(, style=filled, fillcolor="#fde0dd", color="#c0392b"])";
const std::string route_edge = R"(, style=bold, penwidth=2.5, color="#c0392b"])";
const std::string faded = ", color=gray75, fontcolor=gray60]";

// A line of a drawing: a node or an edge, and how it is drawn.
std::string drawn(const std::string& what, const std::string& how = "]") {
    return "  " + what + how + ";\n";
}

TEST(Draw, DrawsTheRouteApartAndFadesWhatNoRouteReaches) {
    const struct {
        std::string input;
        std::string out;
    } rows[] = {
        {"5 5 2 1 2 2 2 3 2 3 4 2 2 5 2 7 8 1 4",
         drawing_head + drawn(R"(start [shape=ellipse, label="start\n1")", on_route) +
             drawn(R"(end [shape=ellipse, label="end\n4")", on_route) +
             drawn(R"(g1 [label="group 1\n{1 2}")", on_route) +
             drawn(R"(g2 [label="group 2\n{2 3}")", on_route) +
             drawn(R"(g3 [label="group 3\n{3 4}")", on_route) +
             drawn(R"(g4 [label="group 4\n{2 5}")") +
             drawn(R"(g5 [label="group 5\n{7 8}")", faded) +
             drawn(R"(start -- g1 [label="1")", route_edge) +
             drawn(R"(g1 -- g2 [label="2")", route_edge) + drawn(R"(g1 -- g4 [label="2")") +
             drawn(R"(g2 -- g3 [label="3")", route_edge) + drawn(R"(g2 -- g4 [label="2")") +
             drawn(R"(g3 -- end [label="4")", route_edge) + "}\n"},
        {"5 2 0 0 1 4", drawing_head + drawn(R"(start [shape=ellipse, label="start\n1")") +
                            drawn(R"(end [shape=ellipse, label="end\n4")") +
                            drawn(R"(g1 [label="group 1\n{}")", faded) +
                            drawn(R"(g2 [label="group 2\n{}")", faded) + "}\n"},
    };
    for (const auto& row : rows) {
        const auto outcome = run({"--draw"}, row.input);
        EXPECT_EQ(outcome.out, local(row.out)) << row.input;
        EXPECT_EQ(outcome.err, "") << row.input;
        EXPECT_EQ(outcome.status, 0) << row.input;
    }
    // Read as --explain reads: the slips told, an error as a run gives it.
    const auto slipped = run({"--draw"}, "5 1 1 300 44 44");
    EXPECT_TRUE(slipped.out.starts_with(local(drawing_head))) << slipped.out;
    EXPECT_EQ(slipped.err, local("grpdist: standard input: 1 slip; grpdist --check shows where\n"));
    EXPECT_EQ(run({"--draw", "--accept", "wrapped-value"}, "5 1 1 300 44 44").err, "");
    const auto failed = run({"--draw"}, "5 x");
    EXPECT_EQ(failed.out, "Runtime error 106 at 0001:0034.\r\n");
    EXPECT_EQ(failed.status, 106);
}

// A step of a route: "group G {members} ...", with the start element, the
// element shared with the next group and the end element where the line
// names them (-1 where not).
struct Step {
    int group = 0;
    std::vector<int> members;
    int start = -1;
    int shares = -1;
    int next = -1;
    int end = -1;
};

// The number after `label` in `line`, or -1.
int after(const std::string& line, const std::string& label) {
    const auto at = line.find(label);
    return at == std::string::npos ? -1 : std::stoi(line.substr(at + label.size()));
}

bool parse(const std::string& line, Step& step) {
    std::istringstream words(line);
    std::string word;
    char brace = 0;
    if (!(words >> word >> step.group >> brace) || word != "group" || brace != '{') {
        return false;
    }
    // Members one by one, or a run as "first-last", up to the brace.
    for (std::string m; words >> m && m[0] != '}';) {
        const auto dash = m.find('-');
        const int first = std::stoi(m.substr(0, dash));
        const int last = dash == std::string::npos ? first : std::stoi(m.substr(dash + 1));
        for (int e = first; e <= last; ++e) {
            step.members.push_back(e);
        }
        if (m.back() == '}') {
            break;
        }
    }
    step.start = after(line, " holds the start element ");
    step.end = after(line, " the end element ");
    step.shares = after(line, " shares ");
    step.next = after(line, " with group ");
    return true;
}

bool has(const std::vector<int>& members, int element) {
    return std::find(members.begin(), members.end(), element) != members.end();
}

// Whether the instance is in plain decimal, every number of at most nine
// digits, which the reference reads as grpdist does.
bool plain_decimal(const std::string& input) {
    std::istringstream words(input);
    for (std::string w; words >> w;) {
        const std::size_t digits = w[0] == '-' ? 1 : 0;
        if (w.size() == digits || w.size() - digits > 9 ||
            w.find_first_not_of("0123456789", digits) != std::string::npos) {
            return false;
        }
    }
    return input.find('\x1a') == std::string::npos;
}

// Holds the lines of `route` that --explain wrote after the answer to case
// `c` against the instance.
void expect_route(const cases::Case& c, const std::string& route, const std::string& what) {
    const int answer = std::stoi(c.output);
    std::vector<std::string> lines;
    std::istringstream rest(route);
    for (std::string line; std::getline(rest, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    // A tie is said after the route.
    if (!lines.empty() && lines.back() == tie_line) {
        lines.pop_back();
    }
    std::optional<reference::Instance> in;
    if (plain_decimal(c.input)) {
        std::size_t at = 0;
        in = reference::read(
            [&] { return at < c.input.size() ? static_cast<unsigned char>(c.input[at++]) : -1; });
    }
    ASSERT_FALSE(lines.empty()) << what;
    if (answer < 0 || (answer == 0 && lines[0].starts_with("the start and end"))) {
        EXPECT_EQ(lines.size(), 1U) << what;
        return;
    }
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(answer) + 1) << what << ": " << route;
    std::vector<Step> steps(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ASSERT_TRUE(parse(lines[i], steps[i])) << what << ": " << lines[i];
        if (in) {
            std::vector<int> members;
            for (int e = 0; e < 256; ++e) {
                if (in->holds(steps[i].group, e)) {
                    members.push_back(e);
                }
            }
            EXPECT_EQ(steps[i].members, members) << what << ": " << lines[i];
        }
    }
    const Step& first = steps.front();
    const Step& last = steps.back();
    EXPECT_TRUE(has(first.members, first.start)) << what << ": " << route;
    EXPECT_TRUE(has(last.members, last.end)) << what << ": " << route;
    if (in) {
        EXPECT_EQ(first.start, static_cast<int>(in->start & 255)) << what;
        EXPECT_EQ(last.end, static_cast<int>(in->end & 255)) << what;
    }
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
        EXPECT_EQ(steps[i].next, steps[i + 1].group) << what << ": " << lines[i];
        EXPECT_TRUE(has(steps[i].members, steps[i].shares) &&
                    has(steps[i + 1].members, steps[i].shares))
            << what << ": " << lines[i];
    }
}

// The groups of the route that --explain wrote, in order.
std::vector<int> route_groups(const std::string& route) {
    std::vector<int> groups;
    std::istringstream lines(route);
    for (std::string line; std::getline(lines, line);) {
        Step step;
        if (parse(line, step)) {
            groups.push_back(step.group);
        }
    }
    return groups;
}

// Holds the drawing of case `c` against the instance: a node for each
// group and the two ends, an edge exactly where two share an element, the
// route's nodes those of `route`, and the faded groups those that no route
// from the start reaches.
void expect_drawing(const cases::Case& c, const std::string& drawing, const std::vector<int>& route,
                    const std::string& what) {
    std::size_t at = 0;
    const std::optional<reference::Instance> in = reference::read(
        [&] { return at < c.input.size() ? static_cast<unsigned char>(c.input[at++]) : -1; });
    ASSERT_TRUE(in) << what;
    const int start = in->groups; // the ends, as the reference keeps them
    const int end = start + 1;
    const auto node = [&](int n) {
        return n == start ? std::string("start") : n == end ? "end" : "g" + std::to_string(n + 1);
    };
    const auto meet = [&](int x, int y) {
        if ((x == start && y == end) || (x == end && y == start)) {
            return in->start == in->end;
        }
        for (int e = 0; e < 256; ++e) {
            if (in->holds(x + 1, e) && in->holds(y + 1, e)) {
                return true;
            }
        }
        return false;
    };
    std::set<std::pair<std::string, std::string>> edges;
    std::set<std::string> filled;
    std::set<std::string> faint;
    std::istringstream lines(drawing);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string a;
        std::string dash;
        std::string b;
        words >> a >> dash >> b;
        if (dash == "--") {
            edges.insert({a, b});
        } else if (line.find("fillcolor") != std::string::npos) {
            filled.insert(a);
        } else if (line.find("gray75") != std::string::npos) {
            faint.insert(a);
        }
    }
    // The ends are drawn beside the groups: the reference's nodes.
    std::vector<int> distance(static_cast<std::size_t>(end) + 1, -1);
    std::vector<int> queue = {start};
    distance[static_cast<std::size_t>(start)] = 0;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        for (int y = 0; y <= end; ++y) {
            if (y != end && distance[static_cast<std::size_t>(y)] < 0 && meet(queue[head], y)) {
                distance[static_cast<std::size_t>(y)] = 1;
                queue.push_back(y);
            }
        }
    }
    for (int x = 0; x <= end; ++x) {
        for (int y = x + 1; y <= end; ++y) {
            const bool drawn =
                edges.contains({node(x), node(y)}) || edges.contains({node(y), node(x)});
            EXPECT_EQ(drawn, meet(x, y)) << what << ": " << node(x) << " -- " << node(y);
        }
        if (x < start) {
            EXPECT_EQ(faint.contains(node(x)), distance[static_cast<std::size_t>(x)] < 0)
                << what << ": " << node(x);
        }
    }
    std::set<std::string> expected;
    for (const int g : route) {
        expected.insert("g" + std::to_string(g));
    }
    const bool joined = std::stoi(c.output) >= 0;
    if (joined) {
        expected.insert({"start", "end"});
    }
    EXPECT_EQ(filled, expected) << what;
}

// Every shared case: --check is silent exactly on those that the table
// calls clean, and --explain answers as a plain run and then gives a route
// as long as the answer, whose groups hold what the instance gives them.
TEST(Setter, SharedCases) {
    const testing_support::Scratch dir;
    cases::play_all(GRPDIST_CASES, "the setter's runner", [&dir](const cases::Case& c) {
        if (c.fault.kind != cases::FaultKind::none) {
            return cases::Played::elsewhere;
        }
        const std::string what = "line " + std::to_string(c.line);
        const auto checked = testing_support::run(GRPDIST, {"--check"}, c.input, dir);
        EXPECT_EQ(checked.status == 0 && checked.err.empty(), c.clean)
            << what << ": " << checked.err;
        EXPECT_EQ(checked.status, c.clean ? 0 : 1) << what;

        const auto explained = testing_support::run(GRPDIST, {"--explain"}, c.input, dir);
        EXPECT_EQ(explained.status, c.status) << what;
        const std::string& out = explained.out;
        EXPECT_EQ(cases::shown(out.substr(0, c.output.size())), cases::shown(c.output)) << what;
        if (c.status != 0) {
            EXPECT_EQ(out.size(), c.output.size()) << what;
            return cases::Played::yes;
        }
        expect_route(c, out.substr(c.output.size()), what);
        if (c.clean && plain_decimal(c.input)) {
            const auto drawn = testing_support::run(GRPDIST, {"--draw"}, c.input, dir);
            EXPECT_EQ(drawn.status, 0) << what;
            expect_drawing(c, drawn.out, route_groups(out.substr(c.output.size())), what);
        }
        return cases::Played::yes;
    });
}

} // namespace

namespace {

// A suite of files, each a name and its bytes (none for a file that is not
// there), and what --overview of them all must say.
struct Suite {
    std::vector<std::pair<std::string, std::optional<std::string>>> files;
    std::string out;
    std::string err; // as commands::matches takes it
    int status;
    std::vector<std::string> options = {};
    std::vector<std::string> folders = {}; // named after the files
};

// The features in the order that --overview tells them.
const char* const features[] = {
    "no-groups",      "one-group",      "100-groups",
    "empty-group",    "full-group",     "repeated-element",
    "element-0",      "element-255",    "start-is-end",
    "start-unheld",   "end-unheld",     "no-route",
    "same-group",     "answer-1",       "through-every-group",
    "tied-routes",    "largest",        "start-in-several",
    "end-in-several", "equal-elements", "hex-number",
    "negative-size",  "eof-mark",       "missing-numbers",
    "long-token",     "control-byte",   "text-after-end",
    "wrapped-value",
};

// The feature lines after the instances' lines: those that `reached` gives
// the count and first file of, and "none" for the others.
std::string feature_lines(const std::map<std::string, std::string>& reached) {
    std::string lines = "\n";
    for (const char* f : features) {
        const auto r = reached.find(f);
        lines += std::string(f) + ": " + (r == reached.end() ? "none" : r->second) + "\n";
    }
    return lines + "\n";
}

// The wrong solutions' lines after the left-out line: the file that
// `failed` gives for each, and "passes every file" for the others.
std::string wrong_lines(const std::map<std::string, std::string>& failed) {
    std::string lines = "\n";
    for (const std::string& name : wrong_model::names()) {
        const auto f = failed.find(name);
        lines += name + ": " + (f == failed.end() ? "passes every file" : "fails on " + f->second) +
                 "\n";
    }
    return lines;
}

// 100 groups of all 256 elements, from 3 to 7.
std::string largest() {
    std::string text = "5 100";
    for (int g = 0; g < 100; ++g) {
        text += " 256";
        for (int e = 0; e < 256; ++e) {
            text += " " + std::to_string(e);
        }
    }
    return text + " 3 7\n";
}

// The features and the bounds of ok.in ("5 1 2 1 2 1 2") as the only
// instance that is told.
const std::string ok_in_alone =
    feature_lines({{"one-group", "1 file (first ok.in)"}, {"same-group", "1 file (first ok.in)"}}) +
    "groups: 1 (ok.in) to 1 (ok.in) of 0 to 100\n"
    "group-size: 2 (ok.in) to 2 (ok.in) of 0 to 256\n"
    "values: 2 (ok.in) to 2 (ok.in) of 0 to 25600\n"
    "answer: 0 (ok.in) to 0 (ok.in) of -1 to 99\n";

const std::vector<Suite> suites = {
    // Features of several kinds, none at all, a slip, a run-time error and a
    // file that is not there.
    {{{"none.in", "5 4 2 1 2 2 2 3 2 3 4 2 10 11 1 4"},
      {"zero.in", "5 0 4 4"},
      {"one.in", "5 1 2 0 255 0 255"},
      {"slip.in", "5 1 1 300 44 44"},
      {"bad.in", "5 x"},
      {"missing.in", std::nullopt},
      {"tie.in", "5 4 2 1 5 2 1 6 2 5 9 2 6 9 1 9"}},
     "none.in: groups=4 values=8 answer=2\n"
     "zero.in: groups=0 values=0 answer=0 no-groups start-is-end start-unheld end-unheld\n"
     "one.in: groups=1 values=2 answer=0 one-group element-0 element-255 same-group\n"
     "slip.in: groups=1 values=1 slips=1\n"
     "bad.in: groups=0 values=0 error=106\n"
     "tie.in: groups=4 values=8 answer=1 answer-1 tied-routes start-in-several end-in-several\n" +
         feature_lines({{"no-groups", "1 file (first zero.in)"},
                        {"one-group", "1 file (first one.in)"},
                        {"element-0", "1 file (first one.in)"},
                        {"element-255", "1 file (first one.in)"},
                        {"start-is-end", "1 file (first zero.in)"},
                        {"start-unheld", "1 file (first zero.in)"},
                        {"end-unheld", "1 file (first zero.in)"},
                        {"same-group", "1 file (first one.in)"},
                        {"answer-1", "1 file (first tie.in)"},
                        {"tied-routes", "1 file (first tie.in)"},
                        {"start-in-several", "1 file (first tie.in)"},
                        {"end-in-several", "1 file (first tie.in)"}}) +
         "groups: 0 (zero.in) to 4 (none.in) of 0 to 100\n"
         "group-size: 2 (none.in) to 2 (none.in) of 0 to 256\n"
         "values: 0 (zero.in) to 8 (none.in) of 0 to 25600\n"
         "answer: 0 (zero.in) to 2 (none.in) of -1 to 99\n"
         "left out: 1 with slips, 1 with run-time errors, 1 unreadable\n" +
         wrong_lines({{"groups-counted", "none.in (answers 3, not 2)"},
                      {"equal-needs-group", "zero.in (answers -1, not 0)"},
                      {"depth-first", "tie.in (answers 2, not 1)"}}),
     "grpdist: missing.in: ...",
     1},
    // The other features, each where it holds; too many groups.
    {{{"hundred.in", testing_support::chain(100)},
      {"empty.in", "5 2 0 2 1 2 1 2"},
      {"repeat.in", "5 2 3 1 1 2 2 2 3 1 3"},
      {"noroute.in", "5 2 1 1 1 2 1 2"},
      {"unheld.in", "5 1 1 3 5 3"},
      {"full.in", testing_support::one_full_group()},
      {"many.in", "5 101 1 1"}},
     "hundred.in: groups=100 values=200 answer=99 100-groups through-every-group\n"
     "empty.in: groups=2 values=2 answer=0 empty-group same-group\n"
     "repeat.in: groups=2 values=5 answer=1 repeated-element answer-1 through-every-group\n"
     "noroute.in: groups=2 values=2 answer=-1 no-route\n"
     "unheld.in: groups=1 values=1 answer=-1 one-group start-unheld\n"
     "full.in: groups=1 values=256 answer=0 one-group full-group element-0 element-255 "
     "same-group\n"
     "many.in: groups=101 values=0 error=201\n" +
         feature_lines({{"one-group", "2 files (first unheld.in)"},
                        {"100-groups", "1 file (first hundred.in)"},
                        {"empty-group", "1 file (first empty.in)"},
                        {"full-group", "1 file (first full.in)"},
                        {"repeated-element", "1 file (first repeat.in)"},
                        {"element-0", "1 file (first full.in)"},
                        {"element-255", "1 file (first full.in)"},
                        {"start-unheld", "1 file (first unheld.in)"},
                        {"no-route", "1 file (first noroute.in)"},
                        {"same-group", "2 files (first empty.in)"},
                        {"answer-1", "1 file (first repeat.in)"},
                        {"through-every-group", "2 files (first hundred.in)"}}) +
         "groups: 1 (unheld.in) to 100 (hundred.in) of 0 to 100\n"
         "group-size: 0 (empty.in) to 256 (full.in) of 0 to 256\n"
         "values: 1 (unheld.in) to 256 (full.in) of 0 to 25600\n"
         "answer: -1 (noroute.in) to 99 (hundred.in) of -1 to 99\n"
         "left out: 1 with run-time errors\n" +
         wrong_lines({{"groups-counted", "hundred.in (answers 100, not 99)"},
                      {"no-route-zero", "noroute.in (answers 0, not -1)"},
                      {"last-group-lost", "hundred.in (answers -1, not 99)"}}),
     "",
     1},
    // The bounds, each with the first file to reach it, and what was left
    // out: a run-time error, a slip, a file that is not there.
    {{{"a.in", "0 0 1 1"},
      {"b.in", "0 3 2 1 2 2 2 3 2 3 4 1 4"},
      {"c.in", "0 1 4 1 2 3 4 1 4"},
      {"d.in", "0 1 1 x 1 1"},
      {"e.in", "0 1 1 300 44 44"},
      {"gone.in", std::nullopt}},
     "a.in: groups=0 values=0 answer=0 no-groups start-is-end start-unheld end-unheld\n"
     "b.in: groups=3 values=6 answer=2 through-every-group\n"
     "c.in: groups=1 values=4 answer=0 one-group same-group\n"
     "d.in: groups=1 values=0 error=106\n"
     "e.in: groups=1 values=1 slips=1\n" +
         feature_lines({{"no-groups", "1 file (first a.in)"},
                        {"one-group", "1 file (first c.in)"},
                        {"start-is-end", "1 file (first a.in)"},
                        {"start-unheld", "1 file (first a.in)"},
                        {"end-unheld", "1 file (first a.in)"},
                        {"same-group", "1 file (first c.in)"},
                        {"through-every-group", "1 file (first b.in)"}}) +
         "groups: 0 (a.in) to 3 (b.in) of 0 to 100\n"
         "group-size: 2 (b.in) to 4 (c.in) of 0 to 256\n"
         "values: 0 (a.in) to 6 (b.in) of 0 to 25600\n"
         "answer: 0 (a.in) to 2 (b.in) of -1 to 99\n"
         "left out: 1 with slips, 1 with run-time errors, 1 unreadable\n" +
         wrong_lines({{"groups-counted", "b.in (answers 3, not 2)"},
                      {"equal-needs-group", "a.in (answers -1, not 0)"}}),
     "grpdist: gone.in: ...",
     1},
    // The features that a check sees, each reached by an instance of its
    // own, with every kind of slip accepted; and nothing left out.
    {{{"largest.in", largest()},
      {"several.in", "5 2 2 1 9 2 1 9 1 9"},
      {"equal.in", "5 1 1 1 1 257"},
      {"hex.in", "$5 $1 $2 $1 $2 $1 $2"},
      {"negative.in", "5 2 -1 1 7 7 7"},
      {"eof.in", "5 0 1 1\x1a"},
      {"missing.in", "5 1 3 7"},
      {"long.in", "5 0 " + std::string(32, '0') + "7"},
      {"control.in", "5\x01 0 1 1"},
      {"after.in", "5 0 1 1 x"},
      {"wrapped.in", "5 1 1 300 44 44"}},
     "largest.in: groups=100 values=25600 answer=0 100-groups full-group element-0 element-255 "
     "same-group tied-routes largest start-in-several end-in-several\n"
     "several.in: groups=2 values=4 answer=0 same-group tied-routes start-in-several "
     "end-in-several\n"
     "equal.in: groups=1 values=1 answer=0 one-group same-group equal-elements wrapped-value\n"
     "hex.in: groups=1 values=2 answer=0 one-group same-group hex-number\n"
     "negative.in: groups=2 values=1 answer=0 start-is-end negative-size\n"
     "eof.in: groups=0 values=0 answer=0 no-groups start-is-end start-unheld end-unheld eof-mark\n"
     "missing.in: groups=1 values=1 answer=0 one-group repeated-element element-0 start-is-end "
     "missing-numbers\n"
     "long.in: groups=0 values=0 answer=-1 no-groups start-unheld end-unheld long-token\n"
     "control.in: groups=0 values=0 answer=0 no-groups start-is-end start-unheld end-unheld "
     "control-byte\n"
     "after.in: groups=0 values=0 answer=0 no-groups start-is-end start-unheld end-unheld "
     "text-after-end\n"
     "wrapped.in: groups=1 values=1 answer=0 one-group start-is-end wrapped-value\n" +
         feature_lines({{"no-groups", "4 files (first eof.in)"},
                        {"one-group", "4 files (first equal.in)"},
                        {"100-groups", "1 file (first largest.in)"},
                        {"full-group", "1 file (first largest.in)"},
                        {"repeated-element", "1 file (first missing.in)"},
                        {"element-0", "2 files (first largest.in)"},
                        {"element-255", "1 file (first largest.in)"},
                        {"start-is-end", "6 files (first negative.in)"},
                        {"start-unheld", "4 files (first eof.in)"},
                        {"end-unheld", "4 files (first eof.in)"},
                        {"same-group", "4 files (first largest.in)"},
                        {"tied-routes", "2 files (first largest.in)"},
                        {"largest", "1 file (first largest.in)"},
                        {"start-in-several", "2 files (first largest.in)"},
                        {"end-in-several", "2 files (first largest.in)"},
                        {"equal-elements", "1 file (first equal.in)"},
                        {"hex-number", "1 file (first hex.in)"},
                        {"negative-size", "1 file (first negative.in)"},
                        {"eof-mark", "1 file (first eof.in)"},
                        {"missing-numbers", "1 file (first missing.in)"},
                        {"long-token", "1 file (first long.in)"},
                        {"control-byte", "1 file (first control.in)"},
                        {"text-after-end", "1 file (first after.in)"},
                        {"wrapped-value", "2 files (first equal.in)"}}) +
         "groups: 0 (eof.in) to 100 (largest.in) of 0 to 100\n"
         "group-size: -1 (negative.in) to 256 (largest.in) of 0 to 256\n"
         "values: 0 (eof.in) to 25600 (largest.in) of 0 to 25600\n"
         "answer: -1 (long.in) to 0 (largest.in) of -1 to 99\n"
         "left out: none\n" +
         wrong_lines({{"joined-ends", "equal.in (answers -1, not 0)"},
                      {"values-unwrapped", "equal.in (answers -1, not 0)"},
                      {"groups-counted", "largest.in (answers 1, not 0)"},
                      {"equal-needs-group", "eof.in (answers -1, not 0)"},
                      {"no-route-zero", "long.in (answers 0, not -1)"}}),
     "",
     0,
     {"--accept", "all"}},
    // What is left out, each file counted once: a run-time error after a
    // slip among the errors, and a folder, which cannot be read, among
    // the unreadable.
    {{{"ok.in", "5 1 2 1 2 1 2"}, {"both.in", "5 1 1 300 x"}},
     "ok.in: groups=1 values=2 answer=0 one-group same-group\n"
     "both.in: groups=1 values=1 error=106 slips=1\n" +
         ok_in_alone + "left out: 1 with run-time errors, 1 unreadable\n" +
         wrong_lines({{"groups-counted", "ok.in (answers 1, not 0)"}}),
     "grpdist: sub: ...",
     1,
     {},
     {"sub"}},
    // Only a file that is not there.
    {{{"ok.in", "5 1 2 1 2 1 2"}, {"gone.in", std::nullopt}},
     "ok.in: groups=1 values=2 answer=0 one-group same-group\n" + ok_in_alone +
         "left out: 1 unreadable\n" + wrong_lines({{"groups-counted", "ok.in (answers 1, not 0)"}}),
     "grpdist: gone.in: ...",
     1},
};

} // namespace

TEST(Overview, TellsWhatASuiteReaches) {
    for (const Suite& suite : suites) {
        const testing_support::Scratch dir;
        std::vector<std::string> args = {"--overview"};
        args.insert(args.end(), suite.options.begin(), suite.options.end());
        for (const auto& [name, bytes] : suite.files) {
            if (bytes) {
                std::ofstream(dir / name, std::ios::binary) << *bytes;
            }
            args.push_back(name);
        }
        for (const std::string& folder : suite.folders) {
            std::filesystem::create_directory(dir / folder);
            args.push_back(folder);
        }
        const auto outcome = testing_support::run(GRPDIST, args, "", dir);
        const std::string what = suite.files.front().first + "...";
        EXPECT_EQ(outcome.out, local(suite.out)) << what;
        EXPECT_TRUE(commands::matches(outcome.err, suite.err, testing_support::line_end))
            << what << ": " << outcome.err;
        EXPECT_EQ(outcome.status, suite.status) << what;
    }
}

namespace {

// A file of a suite, and whether its values pass 255, so that it is judged
// only where wrapped values are accepted.
struct Trap {
    std::string name;
    std::string text;
    bool wide = false;
};

// The lines that the model of the wrong solutions gives for `files` in
// turn, each judged where it is read whole.
std::string modelled_lines(const std::vector<Trap>& files, bool wide_accepted) {
    std::map<std::string, std::string> failed;
    for (const Trap& file : files) {
        if (file.wide && !wide_accepted) {
            continue;
        }
        const wrong_model::Instance in = wrong_model::read(file.text);
        const int right = wrong_model::right(in);
        for (const std::string& name : wrong_model::names()) {
            const int answer = wrong_model::answer(name, in);
            if (answer != right && !failed.contains(name)) {
                failed[name] = file.name + " (answers " + std::to_string(answer) + ", not " +
                               std::to_string(right) + ")";
            }
        }
    }
    return wrong_lines(failed);
}

// What --overview of `files` says after the left-out line, and whether it
// answers each file as the model does.
std::string told_lines(const std::vector<Trap>& files, bool wide_accepted) {
    const testing_support::Scratch dir;
    std::vector<std::string> args = {"--overview"};
    if (wide_accepted) {
        args.insert(args.end(), {"--accept", "wrapped-value"});
    }
    for (const Trap& file : files) {
        std::ofstream(dir / file.name, std::ios::binary) << file.text;
        args.push_back(file.name);
    }
    const auto outcome = testing_support::run(GRPDIST, args, "", dir);
    const bool left_out = std::any_of(files.begin(), files.end(),
                                      [&](const Trap& f) { return f.wide && !wide_accepted; });
    EXPECT_EQ(outcome.status, left_out ? 1 : 0) << outcome.err;
    std::istringstream lines(outcome.out);
    std::string line;
    for (const Trap& file : files) {
        std::getline(lines, line);
        const std::string answer = std::to_string(wrong_model::right(wrong_model::read(file.text)));
        EXPECT_TRUE(line.find(" answer=" + answer) != std::string::npos ||
                    (file.wide && !wide_accepted))
            << file.name << ": " << line;
    }
    const std::string out = outcome.out;
    const std::string left_out_line = local("\nleft out: ");
    const auto at = out.find(left_out_line);
    return at == std::string::npos ? out
                                   : out.substr(out.find('\n', at + left_out_line.size()) + 1);
}

// 100 groups, all empty but the last, which holds both ends: answered 0.
std::string last_group_only() {
    std::string text = "5 100";
    for (int g = 1; g < 100; ++g) {
        text += " 0";
    }
    return text + " 2 1 2 1 2\n";
}

// One file that traps each wrong solution, some trapping others too.
const std::vector<Trap> traps = {
    {"joined.in", "5 1 1 5 5 261", true},
    {"unwrapped.in", "5 2 2 1 300 2 1 2 1 44", true},
    {"first-start.in", "5 3 1 1 2 1 2 2 2 3 1 3"},
    {"first-end.in", "5 3 1 3 2 2 3 2 1 2 1 3"},
    {"counted.in", "5 2 2 1 2 2 2 3 1 3"},
    {"equal.in", "5 1 1 7 4 4"},
    {"noroute.in", "5 2 1 1 1 2 1 2"},
    {"last.in", last_group_only()},
    {"depth.in", "5 4 2 1 5 2 1 6 2 5 9 2 6 9 1 9"},
};

} // namespace

TEST(Overview, NamesTheFirstFileThatFailsEachWrongSolution) {
    // The traps in order, reversed and each alone, with and without the
    // reading that two of them need: each line is what the model gives.
    std::vector<std::vector<Trap>> trapping = {traps, {traps.rbegin(), traps.rend()}};
    for (const Trap& trap : traps) {
        trapping.push_back({trap});
    }
    for (const auto& files : trapping) {
        for (const bool wide : {true, false}) {
            EXPECT_EQ(told_lines(files, wide), local(modelled_lines(files, wide)))
                << files.front().name << (wide ? " with wrapped values" : "");
        }
    }
    // Each trap fails the solution it is named for.
    EXPECT_EQ(modelled_lines(traps, true).find("passes"), std::string::npos);
}

TEST(Overview, JudgesTheWrongSolutionsOnRandomSuitesAsTheModelDoes) {
    // 40 suites of six small instances over a few elements, so that
    // groups meet often; some of 100 groups, for the last one; half the
    // suites with values past 255.
    testing_support::Draws draw(51);
    for (int s = 0; s < 40; ++s) {
        const bool wide = s % 2 == 1;
        std::vector<Trap> files;
        for (int f = 1; f <= 6; ++f) {
            const auto value = [&] {
                const std::uint32_t e = draw(8);
                return std::to_string(wide && draw(3) == 0 ? e + 256 * (1 + draw(3)) : e);
            };
            const int groups = draw(6) == 0 ? 100 : static_cast<int>(draw(7));
            std::string text = "5 " + std::to_string(groups);
            for (int g = 0; g < groups; ++g) {
                const std::uint32_t size = groups == 100 && draw(8) != 0 ? 0 : draw(4);
                text += " " + std::to_string(size);
                for (std::uint32_t k = 0; k < size; ++k) {
                    text += " " + value();
                }
            }
            const std::string start = value();
            text += " " + start + " " + (draw(4) == 0 ? start : value()) + "\n";
            files.push_back({"f" + std::to_string(f) + ".in", text, wide});
        }
        EXPECT_EQ(told_lines(files, wide), local(modelled_lines(files, wide))) << "suite " << s;
    }
}

namespace {

// The value of `name` in a line of --overview, or "".
std::string field(const std::string& line, const std::string& name) {
    const auto at = line.find(" " + name + "=");
    if (at == std::string::npos) {
        return "";
    }
    const auto from = at + name.size() + 2;
    return line.substr(from, line.find_first_of(" \r\n", from) - from);
}

} // namespace

// Over the shared cases, each line of --overview tells what a plain run
// does: its answer, or its error, and slips exactly where the case is not
// clean.
TEST(Overview, TheBoundsEndWithTheFormatsLimitsAndStrictSlipsAreSlips) {
    const testing_support::Scratch dir;
    std::ofstream(dir / "a.in", std::ios::binary) << "5 0\n1 1\n";
    std::ofstream(dir / "b.in", std::ios::binary) << "5 2\n2 1 2\n2 2 3\n1 3\n";
    std::ofstream(dir / "c.in", std::ios::binary) << "5  0\n1 1\n";
    const auto told = testing_support::run(GRPDIST, {"--overview", "a.in", "b.in"}, "", dir);
    EXPECT_NE(told.out.find(local("\ngroups: 0 (a.in) to 2 (b.in) of 0 to 100\n")),
              std::string::npos)
        << told.out;
    EXPECT_NE(told.out.find(local("\nanswer: 0 (a.in) to 1 (b.in) of -1 to 99\n")),
              std::string::npos)
        << told.out;
    const auto plain = testing_support::run(GRPDIST, {"--overview", "c.in"}, "", dir);
    EXPECT_TRUE(plain.out.starts_with("c.in: groups=0 values=0 answer=0 ")) << plain.out;
    EXPECT_EQ(plain.status, 0);
    const auto strict = testing_support::run(GRPDIST, {"--overview", "--strict", "c.in"}, "", dir);
    EXPECT_TRUE(strict.out.starts_with(local("c.in: groups=0 values=0 slips=1\n"))) << strict.out;
    EXPECT_NE(strict.out.find(local("\ngroups: none of 0 to 100\n")), std::string::npos);
    EXPECT_EQ(strict.status, 1);
}

TEST(Overview, EachReadingIsReachedWhereItsKindIsAccepted) {
    // A slip of each kind: --check reports it without --accept, and with
    // its kind accepted is silent, and --overview tells the feature.
    struct Reading {
        std::string input;
        const char* kind;
        const char* feature;
    };
    const Reading readings[] = {
        {"5 1 1 1 1 257", "wrapped-value", "equal-elements"},
        {"5 1 1 300 44 44", "wrapped-value", "wrapped-value"},
        {"5 2 -1 1 7 7 7", "negative-size", "negative-size"},
        {"5 1 3 7", "missing-numbers", "missing-numbers"},
        {"5 1 3 7\x1a 9", "missing-numbers", "eof-mark"},
        // Each number that the input ends before reads as 0: members that
        // repeat element 0, and sizes of 0, which the text never gives.
        {"5 1 3 0", "missing-numbers", "repeated-element"},
        {"5 1 3", "missing-numbers", "repeated-element"},
        {"5 3 2 1 2", "missing-numbers", "empty-group"},
        {"5 0 " + std::string(32, '0') + "7", "long-token", "long-token"},
        {"5\x01 0 1 1", "control-byte", "control-byte"},
        {"5 0 1 1 x", "text-after-end", "text-after-end"},
    };
    for (const Reading& r : readings) {
        const std::string what = cases::shown(r.input);
        EXPECT_EQ(run({"--check"}, r.input).status, 1) << what;
        const auto accepted = run({"--check", "--accept", r.kind}, r.input);
        EXPECT_EQ(accepted.status, 0) << what << ": " << accepted.err;
        const auto overview = run({"--overview", "--accept", r.kind}, r.input);
        const std::string line = overview.out.substr(0, overview.out.find('\n'));
        EXPECT_NE(line.find(std::string(" ") + r.feature), std::string::npos)
            << what << ": " << line;
        EXPECT_EQ(overview.status, 0) << what;
    }
}

TEST(Overview, AFullGroupHoldsEveryElement) {
    // 255 of the 256, the first three quarters, all but 0, and all.
    struct Row {
        int from;
        int to;
        bool full;
    };
    for (const Row& r :
         {Row{0, 254, false}, Row{0, 191, false}, Row{1, 255, false}, Row{0, 255, true}}) {
        std::string text = "5 1 " + std::to_string(r.to - r.from + 1);
        for (int e = r.from; e <= r.to; ++e) {
            text += " " + std::to_string(e);
        }
        const auto outcome = run({"--overview"}, text + " 3 7\n");
        const std::string line = outcome.out.substr(0, outcome.out.find('\n'));
        EXPECT_EQ(line.find(" full-group") != std::string::npos, r.full)
            << r.from << " to " << r.to << ": " << line;
    }
}

TEST(Overview, AnswersAsAPlainRunOverTheSharedCases) {
    // Without --accept, slips or an error exactly where the case is not
    // clean; with every kind accepted, the run's own answer wherever it
    // answers, since the instance is read as the run reads it.
    const testing_support::Scratch dir;
    cases::play_all(GRPDIST_CASES, "the overview's runner", [&dir](const cases::Case& c) {
        if (c.fault.kind != cases::FaultKind::none) {
            return cases::Played::elsewhere;
        }
        const std::string answer = c.status == 0 ? c.output.substr(0, c.output.size() - 2) : "";
        const std::string error = c.status == 0 ? "" : std::to_string(c.status);
        const auto outcome = testing_support::run(GRPDIST, {"--overview"}, c.input, dir);
        const std::string line = outcome.out.substr(0, outcome.out.find('\n') + 1);
        const std::string what = "line " + std::to_string(c.line) + ": " + line;
        EXPECT_EQ(field(line, "answer"), c.clean ? answer : "") << what;
        EXPECT_EQ(field(line, "slips").empty() && field(line, "error").empty(), c.clean) << what;
        EXPECT_EQ(field(line, "error"), error) << what;
        EXPECT_EQ(outcome.status, c.clean ? 0 : 1) << what;

        const auto accepting =
            testing_support::run(GRPDIST, {"--overview", "--accept", "all"}, c.input, dir);
        const std::string first = accepting.out.substr(0, accepting.out.find('\n') + 1);
        EXPECT_EQ(field(first, "answer"), answer) << "line " << c.line << ": " << first;
        EXPECT_EQ(field(first, "error"), error) << "line " << c.line << ": " << first;
        EXPECT_EQ(accepting.status, c.status == 0 ? 0 : 1) << "line " << c.line << ": " << first;
        return cases::Played::yes;
    });
}

namespace {

// FNV-1a, 64 bits: a short name for a long text.
std::uint64_t digest(const std::string& bytes) {
    std::uint64_t h = 0xcbf29ce484222325U;
    for (const char c : bytes) {
        h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3U;
    }
    return h;
}

} // namespace

TEST(MakeProgram, WritesTheSameBytesOnEverySystem) {
    // Known answers, the same for every build and system: line ends are LF
    // everywhere.
    EXPECT_EQ(run({"--make", "--seed", "1", "no-groups"}, "").out, "74 0\n114 113\n");
    struct Row {
        std::vector<std::string> args;
        std::uint64_t digest;
        std::size_t size;
    };
    const Row rows[] = {
        {{"--make"}, 0x01648ccf68c7d47fU, 1276},
        {{"--make", "--seed", "7", "largest", "tied-routes"}, 0xdf0e57f5b32fb95aU, 91815},
        {{"--make", "--seed=18446744073709551615", "through-every-group", "hex-number",
          "long-token"},
         0x61c044ba560da933U,
         339},
        {{"--make", "--seed", "0", "missing-numbers", "eof-mark", "control-byte", "wrapped-value"},
         0x9098213bfc57a894U,
         1532},
        // FEATUREs are a set: their order and repeats change nothing.
        {{"--make", "--seed", "3", "negative-size", "start-in-several", "end-in-several",
          "empty-group", "negative-size"},
         0x3c2a46e297616e59U,
         1051},
        {{"--make", "--seed", "11", "--groups", "20-30", "--group-size", "3-5", "--answer", "4-9",
          "--without", "tied-routes,element-0"},
         0x98e9a5fedf9c15a6U,
         371},
    };
    for (const Row& row : rows) {
        const auto outcome = run(row.args, "");
        std::string what;
        for (const auto& a : row.args) {
            what += " " + a;
        }
        EXPECT_EQ(outcome.status, 0) << what;
        EXPECT_EQ(outcome.err, "") << what;
        EXPECT_EQ(outcome.out.size(), row.size) << what;
        EXPECT_EQ(digest(outcome.out), row.digest) << what;
    }
}

TEST(MakeProgram, RefusesWhatCannotBeMade) {
    // Features that cannot hold together, named; an unknown feature; a bad
    // seed. Nothing is written.
    struct Row {
        std::vector<std::string> args;
        std::string said; // as commands::matches takes it
    };
    const std::string hint = " (grpdist --help shows the usage)\n";
    const std::string most_seed = "18446744073709551615";
    const Row rows[] = {
        {{"no-groups", "one-group"},
         "grpdist: --make: no-groups and one-group cannot hold together" + hint},
        {{"same-group", "no-route"},
         "grpdist: --make: no-route and same-group cannot hold together" + hint},
        {{"start-is-end", "equal-elements", "hex-number"},
         "grpdist: --make: start-is-end and equal-elements cannot hold together" + hint},
        {{"largest", "empty-group"},
         "grpdist: --make: empty-group and largest cannot hold together" + hint},
        {{"answer-1", "no-route"},
         "grpdist: --make: no-route and answer-1 cannot hold together" + hint},
        {{"one-group", "negative-size", "empty-group"},
         "grpdist: --make: one-group, empty-group and negative-size cannot hold together" + hint},
        {{"frob"}, "grpdist: frob: no such feature; the features are no-groups, one-group, ..."},
        {{"one"}, "grpdist: one: no such feature; ..."},
        {{"--seed", "x"}, "grpdist: --seed: \"x\" is no count from 0 to " + most_seed + hint},
        {{"--seed", "18446744073709551616"},
         "grpdist: --seed: \"18446744073709551616\" is no count from 0 to " + most_seed + hint},
        {{"--seed", "-1"}, "grpdist: --seed: \"-1\" is no count from 0 to " + most_seed + hint},
        {{"--seed", "+1"}, "grpdist: --seed: \"+1\" is no count from 0 to " + most_seed + hint},
        {{"--seed="}, "grpdist: --seed: \"\" is no count from 0 to " + most_seed + hint},
        {{"--accept", "all"},
         "grpdist: --accept: only with --check, --overview, --explain or --draw" + hint},
        {{"--check"},
         "grpdist: --check: not with --make: one of --check, --overview, --explain, --draw, "
         "--make and --make-suite at a time" +
             hint},
        // Wrong solutions as features are: by their whole names, refused
        // where no instance fails them with what else is asked.
        {{"--fails", "nonsense"},
         "grpdist: nonsense: no such wrong solution; they are joined-ends, values-unwrapped, "
         "..."},
        {{"--fails", "depth"}, "grpdist: depth: no such wrong solution; ..."},
        {{"--fails"}, "grpdist: --fails: a wrong solution is needed" + hint},
        {{"--fails", "first-start-group", "largest"},
         "grpdist: --make: largest and --fails first-start-group cannot hold together" + hint},
        {{"--fails", "no-route-zero,groups-counted"},
         "grpdist: --make: --fails groups-counted and --fails no-route-zero cannot hold "
         "together" +
             hint},
        {{"--fails", "joined-ends", "--without", "wrapped-value"},
         "grpdist: --make: --without wrapped-value and --fails joined-ends cannot hold "
         "together" +
             hint},
    };
    for (const Row& row : rows) {
        std::vector<std::string> args = {"--make"};
        args.insert(args.end(), row.args.begin(), row.args.end());
        const auto outcome = run(args, "");
        const std::string what = row.args[0];
        EXPECT_EQ(outcome.status, 2) << what;
        EXPECT_EQ(outcome.out, "") << what;
        EXPECT_TRUE(commands::matches(outcome.err, row.said, testing_support::line_end))
            << what << ": " << outcome.err;
    }
    EXPECT_EQ(run({"--seed", "1"}, "5 0 1 1").status, 2);
}

namespace {

// The files of a suite's folder, by their paths in it, in order.
std::vector<std::string> files_of(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file()) {
            names.push_back(std::filesystem::relative(entry.path(), dir).generic_string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The features that a fair instance reaches, and the reader's readings.
const char* const readings[] = {"equal-elements", "hex-number",      "negative-size",
                                "eof-mark",       "missing-numbers", "long-token",
                                "control-byte",   "text-after-end",  "wrapped-value"};

bool is_reading(const std::string& feature) {
    return std::find(std::begin(readings), std::end(readings), feature) != std::end(readings);
}

} // namespace

TEST(MakeProgram, WritesASuiteLaidOutForAJudge) {
    // sample/ and secret/, every NAME.in beside NAME.ans, what a run
    // prints, and NAME.desc, what it is for; twice from one seed, the same
    // files; only its own files touched.
    const testing_support::Scratch dir;
    std::ofstream(dir / "mine.txt") << "kept";
    // A file of the suite's that stands already, longer than the new one,
    // is replaced whole: none of its old bytes is left at the end.
    std::filesystem::create_directories(dir / "a" / "sample");
    std::ofstream(dir / "a" / "sample" / "chain.in") << std::string(100000, '9');
    for (const char* into : {"a", "b"}) {
        const auto outcome = run({"--make-suite", (dir / into).string(), "--seed", "5"}, "");
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(outcome.out + outcome.err, "");
    }
    std::vector<std::string> expected;
    for (const char* sample : {"chain", "no-route", "same-group"}) {
        expected.push_back(std::string("sample/") + sample);
    }
    for (const char* feature : features) {
        if (!is_reading(feature)) {
            expected.push_back(std::string("secret/") + feature);
        }
    }
    // A file to fail each wrong solution that a fair instance can fail.
    for (const std::string& wrong : wrong_model::names()) {
        if (wrong != "joined-ends" && wrong != "values-unwrapped") {
            expected.push_back("secret/fails-" + wrong);
        }
    }
    for (int i = 1; i <= 5; ++i) {
        expected.push_back("secret/random-0" + std::to_string(i));
    }
    std::vector<std::string> names;
    for (const std::string& name : expected) {
        for (const char* ending : {".ans", ".desc", ".in"}) {
            names.push_back(name + ending);
        }
    }
    std::sort(names.begin(), names.end());
    ASSERT_EQ(files_of(dir / "a"), names);
    EXPECT_EQ(files_of(dir / "a"), files_of(dir / "b"));
    std::vector<std::string> strict = {"--check", "--strict"};
    for (const std::string& name : expected) {
        const auto path = [&](const char* ending) { return dir / "a" / (name + ending); };
        for (const char* ending : {".in", ".ans", ".desc"}) {
            EXPECT_TRUE(testing_support::read_file(path(ending)) ==
                        testing_support::read_file(dir / "b" / (name + ending)))
                << name << ending;
        }
        EXPECT_EQ(run({path(".in").string()}, "").out, testing_support::read_file(path(".ans")))
            << name;
        const std::string desc = testing_support::read_file(path(".desc"));
        EXPECT_TRUE(desc.starts_with("for: ")) << name;
        // The wrong solutions that it fails, as the model finds them.
        const wrong_model::Instance in = wrong_model::read(testing_support::read_file(path(".in")));
        std::string fails;
        for (const std::string& wrong : wrong_model::names()) {
            if (wrong_model::answer(wrong, in) != wrong_model::right(in)) {
                fails += " " + wrong;
            }
        }
        EXPECT_NE(desc.find("\nfails:" + (fails.empty() ? " none" : fails) + "\n"),
                  std::string::npos)
            << name << ": " << desc;
        strict.push_back(path(".in").string());
    }
    // Fair: in the canonical layout and the format's bounds; and failing
    // every wrong solution but the two that need a value past 255.
    const auto checked = run(strict, "");
    EXPECT_EQ(checked.status, 0) << checked.err;
    strict[0] = "--overview";
    strict.erase(strict.begin() + 1);
    const std::string told = run(strict, "").out;
    for (const std::string& wrong : wrong_model::names()) {
        const bool fair = wrong != "joined-ends" && wrong != "values-unwrapped";
        EXPECT_NE(told.find(local("\n" + wrong + (fair ? ": fails on " : ": passes every file\n"))),
                  std::string::npos)
            << wrong;
    }
    EXPECT_EQ(testing_support::read_file(dir / "mine.txt"), "kept");
    // The last random file is a judge's largest.
    const std::string largest = testing_support::read_file(dir / "a/secret/random-05.in");
    EXPECT_TRUE(largest.substr(largest.find(' ') + 1).starts_with("100\n256 "))
        << largest.substr(0, 40);
    EXPECT_GT(largest.size(), 90000U);

    // A DIR that is a file; a file of the suite's that cannot be written,
    // which is named while the others are written. A name in DIR is joined
    // to it with "/", which every system takes.
    const auto plain = run({"--make-suite", (dir / "mine.txt").string()}, "");
    EXPECT_EQ(plain.status, 1);
    EXPECT_TRUE(plain.err.starts_with("grpdist: " + (dir / "mine.txt").string() + ": "))
        << plain.err;
    std::filesystem::create_directories(dir / "c" / "secret" / "tied-routes.in");
    const auto blocked = run({"--make-suite", (dir / "c").string()}, "");
    EXPECT_EQ(blocked.status, 1);
    EXPECT_TRUE(
        blocked.err.starts_with("grpdist: " + (dir / "c").string() + "/secret/tied-routes.in: "))
        << blocked.err;
    EXPECT_EQ(std::count(blocked.err.begin(), blocked.err.end(), '\n'), 1) << blocked.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "c" / "secret" / "tied-routes.ans"));
    EXPECT_TRUE(std::filesystem::exists(dir / "c" / "secret" / "element-0.in"));
}

TEST(MakeProgram, ASuiteWithItsReadingsMeansThemAndNothingElse) {
    // With --readings, the probes in secret/readings/, each with its
    // intent beside it: --overview of every instance, with no --accept,
    // reaches every feature and leaves nothing out. A probe copied alone
    // reports its slips again.
    const testing_support::Scratch dir;
    ASSERT_EQ(run({"--make-suite", (dir / "s").string(), "--readings"}, "").status, 0);
    std::vector<std::string> overview = {"--overview"};
    for (const std::string& name : files_of(dir / "s")) {
        if (name.ends_with(".in")) {
            overview.push_back((dir / "s" / name).string());
        }
    }
    const auto told = run(overview, "");
    EXPECT_EQ(told.status, 0) << told.err;
    const std::string tail = told.out.substr(told.out.find(local("\n\n")));
    EXPECT_EQ(tail.find(": none"), tail.find("left out: none") + 8) << tail;
    EXPECT_EQ(tail.find("passes"), std::string::npos) << tail;
    // The two that need a value past 255 have a probe of their own, read
    // as its intent beside it says.
    for (const std::string wrong : {"joined-ends", "values-unwrapped"}) {
        const auto probe = dir / "s" / ("secret/readings/fails-" + wrong + ".in");
        const std::string alone = run({"--overview", probe.string()}, "").out;
        EXPECT_NE(alone.find(local("\n" + wrong + ": fails on " + probe.string() + " (")),
                  std::string::npos)
            << alone;
    }
    for (const char* reading : readings) {
        const std::string probe = std::string("secret/readings/") + reading + ".in";
        ASSERT_TRUE(std::filesystem::exists(dir / "s" / probe)) << probe;
        EXPECT_TRUE(
            testing_support::read_file(dir / "s" / (probe.substr(0, probe.size() - 3) + ".desc"))
                .find("\naccept: ") != std::string::npos)
            << probe;
        EXPECT_EQ(run({"--check", "--strict", (dir / "s" / probe).string()}, "").status, 0)
            << probe;
        const testing_support::Scratch alone;
        std::filesystem::copy_file(dir / "s" / probe, alone / "probe.in");
        // The mark after the end and a number in hexadecimal are slips of
        // the layout alone.
        const bool strict_only = probe.find("eof-mark") != std::string::npos ||
                                 probe.find("hex-number") != std::string::npos;
        const auto plain = testing_support::run(GRPDIST, {"--check", "probe.in"}, "", alone);
        EXPECT_EQ(plain.status, strict_only ? 0 : 1) << probe << ": " << plain.err;
        const auto own =
            testing_support::run(GRPDIST, {"--check", "--strict", "probe.in"}, "", alone);
        EXPECT_EQ(own.status, 1) << probe;
    }
}

namespace {

// The files of a suite, each path and its bytes after a NUL, in the
// order of their paths.
std::string suite_bytes(const std::filesystem::path& dir) {
    std::string all;
    for (const auto& name : files_of(dir)) {
        all += name + '\0' + testing_support::read_file(dir / name);
    }
    return all;
}

} // namespace

TEST(MakeProgram, TheSameSuiteFromEachSeedWhereverItsOptionsStand) {
    // The suites of the seeds 1 to 20, the same on every system and build;
    // the seed before DIR or after it.
    struct Row {
        std::uint32_t seed;
        std::uint64_t digest;
        std::size_t size;
    };
    const Row rows[] = {
        {1, 0xb2e4a86a3914007dU, 295951},  {2, 0xa09fc73fd17cb7a2U, 291846},
        {3, 0x1c31a36272d828a3U, 281322},  {4, 0x85a34707af11f355U, 281753},
        {5, 0x4fd58dbc63afb704U, 293488},  {6, 0xc2f451862abf85d5U, 299887},
        {7, 0x7ee18e940d0be30bU, 282131},  {8, 0xa7dce3778007ec91U, 291936},
        {9, 0xf896754d2d1d5cd5U, 289299},  {10, 0x35e3058775fac7f9U, 291288},
        {11, 0x8e67bc9877b04d40U, 293572}, {12, 0xadf2a09e0f26344dU, 299017},
        {13, 0x02b4b68a8fb57dc8U, 289455}, {14, 0x8b3ca1e3d38076cdU, 296587},
        {15, 0x963b514677fa563dU, 281805}, {16, 0xc336cee1c430b9beU, 302560},
        {17, 0xe98a5b8b4ce787e7U, 285893}, {18, 0xd3e71a22c2436961U, 290907},
        {19, 0x9ed4fc46a3584b7cU, 289726}, {20, 0xeba482ea79a3a2daU, 291057},
    };
    const testing_support::Scratch dir;
    for (const Row& row : rows) {
        const std::string seed = std::to_string(row.seed);
        const std::string into = (dir / seed).string();
        const auto outcome = row.seed % 2 == 0 ? run({"--make-suite", into, "--seed", seed}, "")
                                               : run({"--make-suite", "--seed", seed, into}, "");
        ASSERT_EQ(outcome.status, 0) << seed << ": " << outcome.err;
        const std::string all = suite_bytes(dir / seed);
        EXPECT_EQ(all.size(), row.size) << seed;
        EXPECT_EQ(digest(all), row.digest) << seed;
    }
    // A seed without its value makes nothing, and takes no DIR for one.
    const auto none = testing_support::run(GRPDIST, {"--make-suite", "--seed"}, "", dir);
    EXPECT_EQ(none.status, 2);
    EXPECT_FALSE(std::filesystem::exists(dir / "--seed"));
}
