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

// The seed in `text`, decimal digits alone of a count from 0 to
// 4294967295: false where it is none.
bool seed_of(const char* text, std::uint32_t& seed) {
    std::uint64_t value = 0;
    const char* c = text;
    for (; *c >= '0' && *c <= '9'; ++c) {
        value = value * 10 + static_cast<unsigned>(*c - '0');
        if (value > 0xFFFFFFFFU) {
            return false;
        }
    }
    seed = static_cast<std::uint32_t>(value);
    return c != text && *c == '\0';
}

} // namespace

Command read_command(int count, const char* const* words, bool slash_help) {
    using Kind = Command::Kind;
    Command c;
    c.slash_help = slash_help;
    bool input = false;           // whether "-" was taken
    bool accepting = false;       // whether --accept was given
    bool seeded = false;          // whether --seed was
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
        } else if (same(w, "--make")) {
            mode = Kind::make;
        } else if (named(w, "--make-suite")) {
            mode = Kind::make_suite;
        } else if (!named(w, "--accept") && !named(w, "--seed")) {
            return {Kind::unknown_option, 0, w};
        }
        const char* name = mode == Kind::make_suite ? "--make-suite"
                           : named(w, "--accept")   ? "--accept"
                           : named(w, "--seed")     ? "--seed"
                                                    : w;
        if (!setter_modes::built()) {
            return {Kind::not_built, 0, name};
        }
        if (named(w, "--accept")) {
            if (value == nullptr || value[0] == '\0') {
                return {Kind::no_kind, 0, name};
            }
            if (const char* unknown = setter_modes::accept(value, c.accepted)) {
                return {Kind::unknown_kind, 0, name, unknown};
            }
            accepting = true;
            continue;
        }
        if (named(w, "--seed")) {
            if (value == nullptr || !seed_of(value, c.seed)) {
                return {Kind::bad_seed, 0, name, value == nullptr ? "" : value};
            }
            seeded = true;
            continue;
        }
        if (mode == Kind::make_suite) {
            if (value == nullptr || value[0] == '\0') {
                return {Kind::no_folder, 0, name};
            }
            c.folder = value;
        }
        if (c.kind != Kind::answer && c.kind != mode) {
            return {Kind::two_modes, 0, w};
        }
        c.kind = mode;
    }
    const bool setting =
        c.kind == Kind::check || c.kind == Kind::overview || c.kind == Kind::explain;
    const bool making = c.kind == Kind::make || c.kind == Kind::make_suite;
    if (accepting && !setting) {
        return {Kind::accept_alone, 0, "--accept"};
    }
    if (seeded && !making) {
        return {Kind::seed_alone, 0, "--seed"};
    }
    if (c.kind == Kind::make_suite && c.word != nullptr) {
        return {Kind::words_after, 0, c.word};
    }
    // --make's words are the features it is to reach.
    if (c.kind == Kind::make) {
        Words again(count, words, slash_help);
        while (again.next(w, option, value)) {
            if (option) {
                continue;
            }
            const int f = setter_modes::feature_named(w);
            if (f < 0) {
                return {Kind::unknown_feature, 0, w};
            }
            c.features |= std::uint32_t{1} << static_cast<unsigned>(f);
        }
        if (setter_modes::clashing(c.features, c.clash) > 0) {
            c.kind = Kind::clash;
        }
        return c;
    }
    // Only a setter's look at a suite takes more than one FILE.
    if (second != nullptr && c.kind != Kind::check && c.kind != Kind::overview) {
        return {Kind::second_file, 0, second};
    }
    return c;
}

namespace {

// Writes the names that `name` gives, up to its first nullptr, as " a, b
// and c": the kinds or the features a refusal names.
void list_names(Text& err, const char* (*name)(int)) {
    for (int i = 0; name(i) != nullptr; ++i) {
        err << (i == 0 ? " " : name(i + 1) == nullptr ? " and " : ", ") << name(i);
    }
}

// Refuses a kind of slip that --accept does not know, which a comma or the
// end ends, naming those it does.
int refuse_kind(const char* kind) {
    std::size_t size = 0;
    while (kind[size] != '\0' && kind[size] != ',') {
        ++size;
    }
    Text err(streams::writer(), standard_error);
    err << "grpdist: --accept: no kind \"";
    err.name(kind, size) << "\"; the kinds are";
    list_names(err, setter_modes::kind_name);
    err << " (grpdist --help shows the usage)\n";
    return 2;
}

// Refuses a feature that --make does not know, naming those it does.
int refuse_feature(const char* feature) {
    Text err(streams::writer(), standard_error);
    err << "grpdist: ";
    err.name(feature) << ": no such feature; the features are";
    list_names(err, setter_modes::feature_name);
    err << " (grpdist --help shows the usage)\n";
    return 2;
}

// Refuses features that cannot hold together, naming those that clash.
int refuse_clash(const int (&clash)[3]) {
    Text err(streams::writer(), standard_error);
    err << "grpdist: --make: " << setter_modes::feature_name(clash[0]);
    if (clash[2] >= 0) {
        err << ", " << setter_modes::feature_name(clash[1]) << " and "
            << setter_modes::feature_name(clash[2]);
    } else {
        err << " and " << setter_modes::feature_name(clash[1]);
    }
    err << " cannot hold together\n";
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
    case Kind::unknown_feature:
        return refuse_feature(c.word);
    case Kind::clash:
        return refuse_clash(c.clash);
    case Kind::bad_seed: {
        Text err(streams::writer(), standard_error);
        err << "grpdist: --seed: \"";
        err.name(c.kind_named) << "\" is no count from 0 to 4294967295"
                               << " (grpdist --help shows the usage)\n";
        return 2;
    }
    case Kind::seed_alone:
        return refuse(c.word, "only with --make or --make-suite");
    case Kind::no_folder:
        return refuse(c.word, "a DIR is needed");
    case Kind::words_after:
        return refuse(c.word, "--make-suite takes its DIR alone");
    case Kind::check:
    case Kind::overview:
    case Kind::make:
    case Kind::make_suite:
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
