#include "command.h"

#include "setter-modes.h"
#include "streams.h"
#include "system.h"
#include "text.h"
#include "words.h"

#include <initializer_list>

namespace grpdist {

namespace {

// The usage, around the lines of the setters' modes that the build has.
constexpr const char* usage_head = "Usage: grpdist [FILE]\n";
constexpr const char* usage_middle = "       grpdist --help | --version\n";
constexpr const char* usage_tail =
    "Reads one instance from FILE, or from standard input without one or for\n"
    "\"-\", and prints the least number of moves between groups that share an\n"
    "element, from a group holding the start value to one holding the end\n"
    "value: 0 if one group holds both or the values are equal, -1 if no\n"
    "group holding the end can be reached. grpdist(1) gives the format.\n";

constexpr const char* version = "grpdist " PROGRAM_VERSION "\n";

// Every mode ends here: a write that failed, on either stream and on any
// path, ends the program with its code, whatever the mode had found.
int finish(int status) {
    const long failed = failed_write();
    return failed != 0 ? static_cast<int>(failed) : status;
}

// Writes the texts on standard output, in one write; where that fails, it
// is said on standard error.
int say(std::initializer_list<const char*> texts) {
    const Console console = streams::writer();
    Text out(console, standard_output);
    for (const char* text : texts) {
        out << text;
    }
    if (const long failed = out.flush(); failed != 0) {
        complain(console, "standard output", system::reason(failed));
    }
    return finish(0);
}

// Says why the command line was refused, and returns status 2, whether
// that could be written or not.
int refuse(const char* word, const char* why) {
    complain(streams::writer(), word, why, " (grpdist --help shows the usage)\n");
    return 2;
}

} // namespace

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
        return say({usage_head, setter_modes::synopsis(), usage_middle, usage_tail,
                    setter_modes::options()});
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
    case Kind::explain:
        if (!setter_modes::built()) {
            const char* option = c.kind == Kind::check      ? "--check"
                                 : c.kind == Kind::overview ? "--overview"
                                                            : "--explain";
            complain(streams::writer(), option, "not in this build of grpdist");
            return 2;
        }
        break;
    case Kind::answer:
        break;
    }
    if (c.kind == Kind::check || c.kind == Kind::overview) {
        return finish(setter_modes::run(c, argc - 1, argv + 1));
    }
    // The file goes in place of standard input before the streams are set
    // up on it.
    if (c.word != nullptr && !same(c.word, "-")) {
        if (const long failed = streams::take_input(c.word); failed != 0) {
            return finish(static_cast<int>(failed));
        }
    }
    if (c.kind == Kind::explain) {
        return finish(setter_modes::run(c, argc - 1, argv + 1));
    }
    return finish(run(streams::console()));
}

} // namespace grpdist
