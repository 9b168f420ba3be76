// The command lines that the programs are run with, and what each must
// do, as data that every build's runner reads: grpdist's on POSIX, Windows
// and DOS, testgen's on POSIX and Windows.
#pragma once

#include <string>
#include <vector>

namespace commands {

// What grpdist's rows find in their folder, and on standard input.
constexpr const char* chain_file = "chain.txt";
constexpr const char* chain = "5 3 2 1 2 2 2 3 2 3 4 1 4"; // answered 2
constexpr const char* bad_file = "bad.txt";
constexpr const char* bad = "5 x";       // a malformed group count
constexpr const char* dash_file = "-x";  // holds the chain too
constexpr const char* folder = "sub";    // a folder
constexpr const char* input = "5 0 4 5"; // answered -1

// What a stream must hold. A line end is written "\n" and stands for the
// system's own, but in an answer line, which always ends with CR LF. A
// text that ends in "..." is one that begins with what stands before it
// and ends with a line end.
struct Row {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err; // one line at most
    bool read_input; // whether standard input was read
};

// With `setter`, for a build that has --check and --explain; without it,
// for one that refuses them. A folder named as FILE is refused with the
// system's code `folder_code`.
inline std::vector<Row> grpdist(bool setter, int folder_code) {
    const std::string usage = "Usage: grpdist [FILE]\n...";
    const std::string refused = " (grpdist --help shows the usage)\n";
    const std::string modes =
        "one of --check, --overview, --explain, --draw, --make and --make-suite at a time";
    std::vector<Row> rows = {
        {{}, 0, "-1\r\n", "", true},
        {{chain_file}, 0, "2\r\n", "", false},
        {{"-"}, 0, "-1\r\n", "", true},
        {{"--", chain_file}, 0, "2\r\n", "", false},
        {{"--", dash_file}, 0, "2\r\n", "", false},
        {{bad_file}, 106, "Runtime error 106 at 0001:0034.\r\n", "", false},
        {{"--help"}, 0, usage, "", false},
        {{"--version"}, 0, "grpdist " PROGRAM_VERSION "\n", "", false},
        {{chain_file, "--help"}, 0, usage, "", false},
        {{"--help", "-x"}, 0, usage, "", false},
        {{"-x"}, 2, "", "grpdist: -x: unknown option" + refused, false},
        {{"--frobnicate", chain_file},
         2,
         "",
         "grpdist: --frobnicate: unknown option" + refused,
         false},
        {{chain_file, bad_file}, 2, "", "grpdist: bad.txt: one FILE only" + refused, false},
        // The system's words for a file that is not there follow, and for
        // a folder.
        {{"missing.txt"}, 2, "", "grpdist: missing.txt: ...", false},
        {{folder}, folder_code, "", "grpdist: sub: ...", false},
    };
    if (!setter) {
        const std::string absent = ": not in this build of grpdist" + refused;
        rows.push_back({{"--check", chain_file}, 2, "", "grpdist: --check" + absent, false});
        rows.push_back(
            {{"--accept", "all", "--check"}, 2, "", "grpdist: --accept" + absent, false});
        rows.push_back({{"--explain"}, 2, "", "grpdist: --explain" + absent, false});
        rows.push_back({{"--draw", chain_file}, 2, "", "grpdist: --draw" + absent, false});
        rows.push_back({{"--overview", chain_file}, 2, "", "grpdist: --overview" + absent, false});
        rows.push_back({{"--make", "one-group"}, 2, "", "grpdist: --make" + absent, false});
        rows.push_back({{"--make-suite", "d"}, 2, "", "grpdist: --make-suite" + absent, false});
        rows.push_back({{"--seed", "1", "--make"}, 2, "", "grpdist: --seed" + absent, false});
        rows.push_back({{"--seed=1"}, 2, "", "grpdist: --seed=1" + absent, false});
        for (const char* option : {"--strict", "--groups", "--group-size", "--answer", "--without",
                                   "--fails", "--readings"}) {
            rows.push_back(
                {{option, "1"}, 2, "", std::string("grpdist: ") + option + absent, false});
        }
        return rows;
    }
    const std::vector<Row> more = {
        {{"--check", chain_file}, 0, "", "", false},
        {{"--check"}, 0, "", "", true},
        {{bad_file, "--check"},
         1,
         "",
         "bad.txt:1:3: malformed number \"x\", refused with error 106\n",
         false},
        {{"--explain", chain_file},
         0,
         "2\r\ngroup 1 {1 2} holds the start element 1, shares 2 with group 2\n"
         "group 2 {2 3} shares 3 with group 3\ngroup 3 {3 4} holds the end element 4\n",
         "",
         false},
        {{"--explain", "-"}, 0, "-1\r\nno group holds the start element 4\n", "", true},
        {{"--draw", chain_file}, 0, "graph instance {\n  rankdir=LR;\n...", "", false},
        {{"--draw"}, 0, "graph instance {\n...", "", true},
        {{"--draw", "--accept", "frob"}, 2, "", "grpdist: --accept: no kind \"frob\";...", false},
        {{"--check", "--fails", "depth-first", chain_file},
         2,
         "",
         "grpdist: --fails: only with --make" + refused,
         false},
        {{"--explain", "--explain", bad_file},
         106,
         "Runtime error 106 at 0001:0034.\r\n",
         "",
         false},
        {{"--check", "--explain", chain_file},
         2,
         "",
         "grpdist: --explain: not with --check: " + modes + refused,
         false},
        {{"--check", "missing.txt"}, 2, "", "grpdist: missing.txt: ...", false},
        {{"--check", folder}, folder_code, "", "grpdist: sub: ...", false},
        // Several FILEs: each reported by its name, and status 1 when any
        // is not clean.
        {{"--check", chain_file, "--", dash_file}, 0, "", "", false},
        {{"--check", chain_file, bad_file, "-"},
         1,
         "",
         "bad.txt:1:3: malformed number \"x\", refused with error 106\n",
         true},
        {{"--check", "missing.txt", chain_file}, 1, "", "grpdist: missing.txt: ...", false},
        {{"--overview", chain_file},
         0,
         "chain.txt: groups=3 values=6 answer=2 through-every-group\n\nno-groups: none\n...",
         "",
         false},
        {{"--overview", bad_file, "-"},
         1,
         "bad.txt: groups=0 values=0 error=106\n"
         "standard input: groups=0 values=0 answer=-1 no-groups start-unheld end-unheld\n...",
         "",
         true},
        {{"--overview", "-", "-"}, 2, "", "grpdist: -: standard input once only" + refused, false},
        {{"--check", "-", chain_file, "-"},
         2,
         "",
         "grpdist: -: standard input once only" + refused,
         false},
        // A FILE named "-x" is named so, never standard input.
        {{"--overview", "--", dash_file},
         0,
         "-x: groups=3 values=6 answer=2 through-every-group\n\n...",
         "",
         false},
        // The kinds of slip that --accept takes, in either form, and those
        // it refuses.
        {{"--check", "--accept", "wrapped-value,control-byte", chain_file}, 0, "", "", false},
        {{"--check", "--accept=all"}, 0, "", "", true},
        {{"--check", "--accept", "frob", chain_file},
         2,
         "",
         "grpdist: --accept: no kind \"frob\"; the kinds are wrapped-value, negative-size, "
         "missing-numbers, long-token, control-byte, text-after-end, layout, number-form, bounds "
         "and all" +
             refused,
         false},
        {{"--check", "--accept", "wrapped", chain_file},
         2,
         "",
         "grpdist: --accept: no kind \"wrapped\"; the kinds are ...",
         false},
        {{"--overview", "missing.txt"},
         1,
         "\nno-groups: none\n...",
         "grpdist: missing.txt: ...",
         false},
        {{"--check", "--accept=all,frob,x"},
         2,
         "",
         "grpdist: --accept: no kind \"frob\";...",
         false},
        {{"--check", "--accept"},
         2,
         "",
         "grpdist: --accept: a KIND of slip is needed" + refused,
         false},
        {{"--accept", "all", chain_file},
         2,
         "",
         "grpdist: --accept: only with --check, --overview, --explain or --draw" + refused,
         false},
        // What --make and --make-suite refuse.
        {{"--make", "frob"}, 2, "", "grpdist: frob: no such feature; the features are ...", false},
        {{"--make-suite"}, 2, "", "grpdist: --make-suite: a DIR is needed" + refused, false},
        {{"--make-suite", "x", chain_file},
         2,
         "",
         "grpdist: chain.txt: one DIR only" + refused,
         false},
        {{"--make-suite", "d7", "--make-suite", "d8"},
         2,
         "",
         "grpdist: d8: one DIR only" + refused,
         false},
        {{"--seed", "1", chain_file},
         2,
         "",
         "grpdist: --seed: only with --make or --make-suite" + refused,
         false},
        {{"--explain", chain_file, bad_file},
         2,
         "",
         "grpdist: bad.txt: one FILE only" + refused,
         false},
        // Two modes are refused, named as they were typed, wherever they
        // stand; options may stand before or after an operand, and one
        // that begins with "-" needs "--" before it.
        {{"--make", "one-group", "--check"},
         2,
         "",
         "grpdist: --check: not with --make: " + modes + refused,
         false},
        {{"--check", "--make"},
         2,
         "",
         "grpdist: --make: not with --check: " + modes + refused,
         false},
        {{"--make", "--make-suite", "d"},
         2,
         "",
         "grpdist: --make-suite: not with --make: " + modes + refused,
         false},
        {{"--explain", "--make-suite", "d"},
         2,
         "",
         "grpdist: --make-suite: not with --explain: " + modes + refused,
         false},
        {{"--make-suite", "--seed"}, 2, "", "grpdist: --seed: a seed N is needed" + refused, false},
        {{"--make", "--seed"}, 2, "", "grpdist: --seed: a seed N is needed" + refused, false},
        {{"--make-suite", "-d"}, 2, "", "grpdist: -d: unknown option" + refused, false},
        {{"--make-suite", "d", "--make-suite", "e"},
         2,
         "",
         "grpdist: e: one DIR only" + refused,
         false},
        {{"--seed=1", "--make", "--", "-x"},
         2,
         "",
         "grpdist: -x: no such feature; the features are ...",
         false},
    };
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

// testgen's rows run in a folder that holds an old Varns.test.07: whether
// the suite is written over it, or the folder left as it was.
struct TestgenRow {
    std::vector<std::string> args;
    std::string out;
    bool writes;
};

inline std::vector<TestgenRow> testgen() {
    const std::string usage = "Usage: testgen\n...";
    return {
        {{}, "", true},
        {{"--help"}, usage, false},
        {{"--version"}, "testgen " PROGRAM_VERSION "\n", false},
        {{"-x", "--version"}, "testgen " PROGRAM_VERSION "\n", false},
        {{"--help", "--version"}, usage, false},
        {{"suite", "-x", "--helpme"}, "", true},
    };
}

// `text` with each "\n" that ends a line of text (not CR LF, which ends an
// answer line) as `line_end`, the system's.
inline std::string with_line_ends(const std::string& text, const std::string& line_end) {
    std::string local;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool bare = text[i] == '\n' && (i == 0 || text[i - 1] != '\r');
        local += bare ? line_end : std::string(1, text[i]);
    }
    return local;
}

// Whether `got` is what `expected` asks for, with `line_end` the system's.
inline bool matches(const std::string& got, const std::string& expected,
                    const std::string& line_end) {
    const std::string local = with_line_ends(expected, line_end);
    const std::string dots = "...";
    if (local.size() < dots.size() || local.compare(local.size() - 3, 3, dots) != 0) {
        return got == local;
    }
    const std::string start = local.substr(0, local.size() - 3);
    return got.size() >= start.size() + line_end.size() &&
           got.compare(0, start.size(), start) == 0 &&
           got.compare(got.size() - line_end.size(), line_end.size(), line_end) == 0;
}

} // namespace commands
