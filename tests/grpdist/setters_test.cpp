// grpdist --check and --explain, as problem setters run them: what --check
// says of each kind of slip, and the routes that --explain gives, held
// against an instance read apart from the program.
#include "cases.h"
#include "commands.h"
#include "instances.h"
#include "program.h"
#include "reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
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
    std::string said; // on standard error; status 1 when not empty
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
     "standard input:1:39: a number of more than 32 bytes, split after its 32nd\n"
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
     "standard input:1:37: a number of more than 32 bytes, split after its 32nd\n"
     "standard input:1:39: text after the end value, which is never read\n"},

    // Several at once, each where it stands.
    {"5 1 2 300\r\n257 9 9 y\n",
     "standard input:1:7: member 300 of group 1 is outside 0 to 255, taken as element 44\n"
     "standard input:2:1: member 257 of group 1 is outside 0 to 255, taken as element 1\n"
     "standard input:2:9: text after the end value, which is never read\n"},
};

TEST(Check, SaysWhereTheTextAndWhatIsReadDiffer) {
    for (const CheckRow& row : check_rows) {
        const auto outcome = run({"--check"}, row.input);
        const std::string what = cases::shown(row.input);
        EXPECT_EQ(outcome.err, local(row.said)) << what;
        EXPECT_EQ(outcome.out, "") << what;
        EXPECT_EQ(outcome.status, row.said.empty() ? 0 : 1) << what;
    }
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
                    ": 100 reports already; the check stops here\n";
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

struct ExplainRow {
    std::string input;
    std::string out; // the answer line, then the route
};

const std::vector<ExplainRow> explain_rows = {
    {"5 3 2 1 2 2 2 3 2 3 4 1 4", "2\r\n"
                                  "group 1 {1 2} holds the start element 1, shares 2 with group 2\n"
                                  "group 2 {2 3} shares 3 with group 3\n"
                                  "group 3 {3 4} holds the end element 4\n"},
    // Of two routes as short, the one through the lower group numbers, at
    // each step.
    {"5 4 2 1 6 2 1 5 2 6 9 2 5 9 1 9",
     "1\r\n"
     "group 1 {1 6} holds the start element 1, shares 6 with group 3\n"
     "group 3 {6 9} holds the end element 9\n"},
    {"5 3 3 1 5 6 2 6 9 2 5 9 1 9",
     "1\r\n"
     "group 1 {1 5 6} holds the start element 1, shares 6 with group 2\n"
     "group 2 {6 9} holds the end element 9\n"},
    // A group's members once each, as elements.
    {"5 2 4 2 258 2 7 1 7 258 7",
     "0\r\ngroup 1 {2 7} holds the start element 2 and the end element 7\n"},
    {"5 1 1 1 257 1", "0\r\ngroup 1 {1} holds the start element 1 and the end element 1\n"},
    {"5 0 7 7", "0\r\nthe start and end values are equal: 7\n"},
    {"", "0\r\nthe start and end values are equal: 0\n"},
    {"5 0 257 1", "-1\r\nno group holds the start element 1\n"},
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
    // A run that ends in an error has no route to show.
    {"5 x", "Runtime error 106 at 0001:0034.\r\n"},
};

TEST(Explain, GivesTheRouteBehindTheAnswer) {
    for (const ExplainRow& row : explain_rows) {
        const auto outcome = run({"--explain"}, row.input);
        const std::string what = cases::shown(row.input);
        EXPECT_EQ(cases::shown(outcome.out), cases::shown(local(row.out))) << what;
        EXPECT_EQ(outcome.err, "") << what;
        EXPECT_EQ(outcome.status, row.out[0] == 'R' ? 106 : 0) << what;
    }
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
    for (int m = 0; words >> m;) {
        step.members.push_back(m);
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
};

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
     "bad.in: groups=0 values=0 error=106 slips=1\n"
     "tie.in: groups=4 values=8 answer=1 answer-1 tied-routes\n"
     "\n"
     "no-groups: 1 file (first zero.in)\n"
     "one-group: 1 file (first one.in)\n"
     "100-groups: none\n"
     "empty-group: none\n"
     "full-group: none\n"
     "repeated-element: none\n"
     "element-0: 1 file (first one.in)\n"
     "element-255: 1 file (first one.in)\n"
     "start-is-end: 1 file (first zero.in)\n"
     "start-unheld: 1 file (first zero.in)\n"
     "end-unheld: 1 file (first zero.in)\n"
     "no-route: none\n"
     "same-group: 1 file (first one.in)\n"
     "answer-1: 1 file (first tie.in)\n"
     "through-every-group: none\n"
     "tied-routes: 1 file (first tie.in)\n",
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
     "many.in: groups=101 values=0 error=201 slips=1\n"
     "\n"
     "no-groups: none\n"
     "one-group: 2 files (first unheld.in)\n"
     "100-groups: 1 file (first hundred.in)\n"
     "empty-group: 1 file (first empty.in)\n"
     "full-group: 1 file (first full.in)\n"
     "repeated-element: 1 file (first repeat.in)\n"
     "element-0: 1 file (first full.in)\n"
     "element-255: 1 file (first full.in)\n"
     "start-is-end: none\n"
     "start-unheld: 1 file (first unheld.in)\n"
     "end-unheld: none\n"
     "no-route: 1 file (first noroute.in)\n"
     "same-group: 2 files (first empty.in)\n"
     "answer-1: 1 file (first repeat.in)\n"
     "through-every-group: 2 files (first hundred.in)\n"
     "tied-routes: none\n",
     "",
     1},
};

} // namespace

TEST(Overview, TellsWhatASuiteReaches) {
    for (const Suite& suite : suites) {
        const testing_support::Scratch dir;
        std::vector<std::string> args = {"--overview"};
        for (const auto& [name, bytes] : suite.files) {
            if (bytes) {
                std::ofstream(dir / name, std::ios::binary) << *bytes;
            }
            args.push_back(name);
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
TEST(Overview, AnswersAsAPlainRunOverTheSharedCases) {
    const testing_support::Scratch dir;
    cases::play_all(GRPDIST_CASES, "the overview's runner", [&dir](const cases::Case& c) {
        if (c.fault.kind != cases::FaultKind::none) {
            return cases::Played::elsewhere;
        }
        const auto outcome = testing_support::run(GRPDIST, {"--overview"}, c.input, dir);
        const std::string line = outcome.out.substr(0, outcome.out.find('\n') + 1);
        const std::string what = "line " + std::to_string(c.line) + ": " + line;
        if (c.clean) {
            EXPECT_EQ(field(line, "answer"), c.output.substr(0, c.output.size() - 2)) << what;
            EXPECT_EQ(field(line, "slips"), "") << what;
        } else {
            EXPECT_NE(field(line, "slips"), "") << what;
        }
        EXPECT_EQ(field(line, "error"), c.status == 0 ? "" : std::to_string(c.status)) << what;
        EXPECT_EQ(outcome.status, c.clean ? 0 : 1) << what;
        return cases::Played::yes;
    });
}
