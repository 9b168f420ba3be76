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

// ---- The refusals

// What every refusal ends with.
constexpr const char* hint = " (grpdist --help shows the usage)\n";

// The refusals of a run; the setters' modes have their own.
constexpr Refusal refusals[] = {
    {Refused::unknown_option, "unknown option", nullptr},
    {Refused::not_built, "not in this build of grpdist", nullptr},
    {Refused::second_file, "one FILE only", nullptr},
    {Refused::second_input, "standard input once only", nullptr},
};

const Refusal& refusal_of(Refused kind) {
    for (const Refusal& r : refusals) {
        if (r.kind == kind) {
            return r;
        }
    }
    const Refusal* r = setter_modes::refusals().data();
    while (r->kind != kind) {
        ++r;
    }
    return *r;
}

// Says why the command line was refused, and returns status 2, whether
// that could be written or not.
int refuse(const Command& c) {
    const Refusal& r = refusal_of(c.refused);
    Text err(streams::writer(), standard_error);
    err << "grpdist: ";
    err.name(c.subject) << ": ";
    for (const char* t = r.text; *t != '\0'; ++t) {
        if (*t == '@') {
            const char* detail = c.detail != nullptr ? c.detail : "";
            std::size_t size = 0;
            while (detail[size] != '\0' && detail + size != c.detail_end) {
                ++size;
            }
            err.name(detail, size);
        } else if (*t == '*') {
            r.list(err, c);
        } else {
            err.bytes(t, 1);
        }
    }
    err << hint;
    return 2;
}

// Refuses the command line `c` at the word `subject`.
void refuse_at(Command& c, Refused why, const char* subject) {
    c.refused = why;
    c.subject = subject;
}

// ---- The usage

void write_usage(Text& out) {
    out << "Usage: grpdist [FILE]\n";
    setter_modes::write_forms(out);
    out << "       grpdist --help | --version\n" << usage_tail;
    setter_modes::write_help(out);
}

void write_version(Text& out) {
    out << version;
}

// Writes what `write` writes on standard output, in one write; where
// that fails, it is said on standard error.
int say(void (*write)(Text& out)) {
    const Console console = streams::writer();
    Text out(console, standard_output);
    write(out);
    if (const long failed = out.flush(); failed != 0) {
        complain(console, "standard output", system::reason(failed));
    }
    return finish(0);
}

// ---- The words

// A run: its FILE in the place of standard input, and the instance
// answered.
int answer(const Command& c) {
    if (c.operand_count == 1) {
        if (const long failed = streams::take_input(c.operands[0]); failed != 0) {
            return static_cast<int>(failed);
        }
    }
    return run(streams::console());
}

// What the mode of `c` takes, a run taking one FILE.
unsigned taken(const Command& c) {
    return c.mode != nullptr ? c.mode->takes : takes::one_file;
}

// The operands after the words are read: as many as the mode takes.
void check_operands(Command& c) {
    const unsigned t = taken(c);
    if ((t & takes::one_file) != 0 && c.operand_count > 1) {
        refuse_at(c, Refused::second_file, c.operands[1]);
    } else if ((t & takes::folder) != 0 && c.operand_count != 1) {
        refuse_at(c, c.operand_count == 0 ? Refused::no_folder : Refused::second_folder,
                  c.operand_count == 0 ? c.typed : c.operands[1]);
    } else if (c.mode != nullptr && c.mode->read != nullptr) {
        c.refused = c.mode->read(c);
    }
}

// Reads the words into `c`, which a refusal ends.
void read_words(Command& c, int count, char** words) {
    Words all(count, words, c.slash_help);
    bool input = false; // whether "-" was taken
    char* w = nullptr;
    bool option = false;
    while (all.next(w, option)) {
        if (!option) {
            if (same(w, "-") && input) {
                return refuse_at(c, Refused::second_input, w);
            }
            input = input || same(w, "-");
            words[c.operand_count++] = w;
            continue;
        }
        if (same(w, "--help") || same(w, "--version")) {
            c.help = same(w, "--help");
            c.version = !c.help;
            return;
        }
        if (const Mode* m = setter_modes::mode_named(w)) {
            if (c.mode != nullptr && c.mode != m) {
                c.detail = c.typed;
                return refuse_at(c, Refused::two_modes, w);
            }
            c.mode = m;
            c.typed = w;
            continue;
        }
        if (setter_modes::take_option(c, all, w)) {
            if (c.refused != Refused::none) {
                return;
            }
            continue;
        }
        return refuse_at(c, setter_modes::absent(w) ? Refused::not_built : Refused::unknown_option,
                         w);
    }
    setter_modes::check_options(c);
    if (c.refused == Refused::none) {
        check_operands(c);
    }
}

} // namespace

const Command& read_command(int count, char** words, bool slash_help) {
    static Command c;
    c.slash_help = slash_help;
    c.operands = words;
    read_words(c, count, words);
    return c;
}

int command(int argc, char** argv, bool slash_help) {
    const Command& c = read_command(argc - 1, argv + 1, slash_help);
    if (c.refused != Refused::none) {
        return refuse(c);
    }
    if (c.help || c.version) {
        return say(c.help ? write_usage : write_version);
    }
    return finish(c.mode != nullptr ? c.mode->run(c) : answer(c));
}

} // namespace grpdist
