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

Command read_command(int count, const char* const* words, bool slash_help) {
    using Kind = Command::Kind;
    Command c;
    c.slash_help = slash_help;
    bool input = false;           // whether "-" was taken
    bool accepting = false;       // whether --accept was given
    const char* second = nullptr; // the second FILE
    Words all(count, words, slash_help);
    const char* w = nullptr;
    const char* value = nullptr;
    bool option = false;
    while (all.next(w, option, value)) {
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
        if (same(w, "--help")) {
            return {Kind::help};
        }
        if (same(w, "--version")) {
            return {Kind::version};
        }
        Kind mode = Kind::answer;
        if (same(w, "--check")) {
            mode = Kind::check;
        } else if (same(w, "--explain")) {
            mode = Kind::explain;
        } else if (same(w, "--overview")) {
            mode = Kind::overview;
        } else if (!named(w, "--accept")) {
            return {Kind::unknown_option, 0, w};
        }
        if (!setter_modes::built()) {
            return {Kind::not_built, 0, mode == Kind::answer ? "--accept" : w};
        }
        if (mode == Kind::answer) {
            if (value == nullptr || value[0] == '\0') {
                return {Kind::no_kind, 0, "--accept"};
            }
            if (const char* unknown = setter_modes::accept(value, c.accepted)) {
                return {Kind::unknown_kind, 0, "--accept", unknown};
            }
            accepting = true;
            continue;
        }
        if (c.kind != Kind::answer && c.kind != mode) {
            return {Kind::two_modes, 0, w};
        }
        c.kind = mode;
    }
    if (accepting && c.kind == Kind::answer) {
        return {Kind::accept_alone, 0, "--accept"};
    }
    // Only a setter's look at a suite takes more than one FILE.
    if (second != nullptr && c.kind != Kind::check && c.kind != Kind::overview) {
        return {Kind::second_file, 0, second};
    }
    return c;
}

namespace {

// Refuses a kind of slip that --accept does not know, which a comma or the
// end ends, naming those it does.
int refuse_kind(const char* kind) {
    std::size_t size = 0;
    while (kind[size] != '\0' && kind[size] != ',') {
        ++size;
    }
    Text err(streams::writer(), standard_error);
    err << "grpdist: --accept: no kind \"";
    err.name(kind, size) << "\"; the kinds are " << setter_modes::kind_names()
                         << " (grpdist --help shows the usage)\n";
    return 2;
}

} // namespace

int command(int argc, const char* const* argv, bool slash_help) {
    using Kind = Command::Kind;
    const Command c = read_command(argc - 1, argv + 1, slash_help);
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
    case Kind::not_built:
        complain(streams::writer(), c.word, "not in this build of grpdist");
        return 2;
    case Kind::no_kind:
        return refuse(c.word, "a KIND of slip is needed");
    case Kind::unknown_kind:
        return refuse_kind(c.kind_named);
    case Kind::accept_alone:
        return refuse(c.word, "only with --check, --overview or --explain");
    case Kind::check:
    case Kind::overview:
        return finish(setter_modes::run(c, argc - 1, argv + 1));
    case Kind::answer:
    case Kind::explain:
        break;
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
