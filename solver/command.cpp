#include "command.h"

#include "console.h"
#include "text.h"

#include <initializer_list>

namespace grpdist {

namespace {

bool same(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

// The usage, around the lines of the setter's options that the build has
// (setter.h).
constexpr const char* usage_head = "Usage: grpdist [FILE]\n";
constexpr const char* usage_middle = "       grpdist --help | --version\n";
constexpr const char* usage_tail =
    "Reads one instance from FILE, or from standard input without one or for\n"
    "\"-\", and prints the least number of moves between groups that share an\n"
    "element, from a group holding the start value to one holding the end\n"
    "value: 0 if one group holds both or the values are equal, -1 if no\n"
    "group holding the end can be reached. grpdist(1) gives the format.\n";

constexpr const char* version = "grpdist " PROGRAM_VERSION "\n";

// Writes the texts on standard output: the exit status, 0 or the code of
// the write that failed, which is then said on standard error.
int say(std::initializer_list<const char*> texts) {
    Text out(system_console(), standard_output);
    for (const char* text : texts) {
        out << text;
    }
    const long failed = out.flush();
    if (failed != 0) {
        complain("standard output", reason(failed));
    }
    return static_cast<int>(failed);
}

// Says why the command line was refused, and returns status 2, whether
// that could be written or not.
int refuse(const char* word, const char* why) {
    complain(word, why, " (grpdist --help shows the usage)\n");
    return 2;
}

} // namespace

// Puts the FILE `word` in the place of standard input ("-" is standard
// input itself): 0, or the system's code, said on standard error through
// the console as it was.
void complain(const char* word, const char* why, const char* after) {
    Text(system_console(), standard_error) << "grpdist: " << word << ": " << why << after;
}

long take_input(const char* word) {
    const long failed = open_input(same(word, "-") ? nullptr : word);
    if (failed != 0) {
        complain(word, reason(-failed));
    }
    return -failed;
}

bool Words::next(const char*& word, bool& option) {
    while (at_ < count_) {
        word = words_[at_++];
        if (options_ && same(word, "--")) {
            options_ = false;
            continue;
        }
        option = options_ && word[0] == '-' && word[1] != '\0';
        return true;
    }
    return false;
}

Command read_command(int count, const char* const* words) {
    using Kind = Command::Kind;
    Command c;
    bool input = false;           // whether "-" was taken
    const char* second = nullptr; // the second FILE
    Words all(count, words);
    const char* w = nullptr;
    bool option = false;
    while (all.next(w, option)) {
        if (!option) {
            if (same(w, "-") && input) {
                return {Kind::second_input, 0, w};
            }
            input = input || same(w, "-");
            if (c.files++ == 0) {
                c.word = w;
            } else if (c.files == 2) {
                second = w;
            }
            continue;
        }
        Kind mode = Kind::answer;
        if (same(w, "--check")) {
            mode = Kind::check;
        } else if (same(w, "--explain")) {
            mode = Kind::explain;
        } else if (same(w, "--overview")) {
            mode = Kind::overview;
        } else if (same(w, "--help")) {
            return {Kind::help};
        } else if (same(w, "--version")) {
            return {Kind::version};
        } else {
            return {Kind::unknown_option, 0, w};
        }
        if (c.kind != Kind::answer && c.kind != mode) {
            return {Kind::two_modes, 0, w};
        }
        c.kind = mode;
    }
    // Only a setter's look at a suite takes more than one FILE.
    if (second != nullptr && c.kind != Kind::check && c.kind != Kind::overview) {
        return {Kind::second_file, 0, second};
    }
    return c;
}

int command(int argc, const char* const* argv) {
    using Kind = Command::Kind;
    const Command c = read_command(argc - 1, argv + 1);
    switch (c.kind) {
    case Kind::help:
        return say({usage_head, setter_synopsis(), usage_middle, usage_tail, setter_options()});
    case Kind::version:
        return say({version});
    case Kind::unknown_option:
        return refuse(c.word, "unknown option");
    case Kind::second_file:
        return refuse(c.word, "one FILE only");
    case Kind::second_input:
        return refuse(c.word, "standard input once only");
    case Kind::two_modes:
        return refuse(c.word, "one of --check, --overview and --explain only");
    case Kind::check:
    case Kind::overview:
        return looks(c, argc - 1, argv + 1);
    case Kind::answer:
    case Kind::explain:
        break;
    }
    // The file goes in place of standard input before the console is set up
    // on it.
    if (c.word != nullptr && !same(c.word, "-")) {
        if (const long failed = take_input(c.word); failed != 0) {
            return static_cast<int>(failed);
        }
    }
    return c.kind == Kind::explain ? looks(c, argc - 1, argv + 1) : run(system_console());
}

} // namespace grpdist
