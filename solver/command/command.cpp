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
            while (detail[size] != '\0' && static_cast<int>(size) != c.detail_size) {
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

// Writes `text` and then the names that `listed` gives, from `column` on,
// in lines that end before column 79, each further one indented to
// `column`.
void write_wrapped(Text& out, int column, const char* text, const char* (*listed)(int)) {
    int at = column;
    const auto word = [&out, &at, column](const char* w, std::size_t size) {
        if (at > column && at + 1 + static_cast<int>(size) > 78) {
            out << "\n";
            for (at = 0; at < column; ++at) {
                out << " ";
            }
        } else if (at > column) {
            out << " ";
            ++at;
        }
        out.bytes(w, size);
        at += static_cast<int>(size);
    };
    for (const char* t = text; *t != '\0';) {
        std::size_t size = 0;
        while (t[size] != '\0' && t[size] != ' ') {
            ++size;
        }
        word(t, size);
        t += size;
        while (*t == ' ') {
            ++t;
        }
    }
    for (int i = 0; listed != nullptr && listed(i) != nullptr; ++i) {
        // "a, b, or c"
        const bool last = listed(i + 1) == nullptr;
        char joined[64];
        std::size_t size = 0;
        for (const char* c : {last && i > 0 ? "or " : "", listed(i), last ? "" : ","}) {
            for (; *c != '\0' && size < sizeof joined; ++c) {
                joined[size++] = *c;
            }
        }
        word(joined, size);
    }
    out << "\n";
}

// One line of the usage's list: `name` and what it does.
void write_help(Text& out, const char* name, const char* help, const char* (*listed)(int)) {
    constexpr int column = 16;
    out << "  " << name;
    int at = 2;
    while (name[at - 2] != '\0') {
        ++at;
    }
    for (; at < column; ++at) {
        out << " ";
    }
    write_wrapped(out, column, help, listed);
}

void write_usage(Text& out) {
    out << "Usage: grpdist [FILE]\n";
    for (const Mode& m : setter_modes::modes()) {
        out << "       grpdist " << m.option << " " << m.usage << "\n";
    }
    out << "       grpdist --help | --version\n" << usage_tail;
    for (const Mode& m : setter_modes::modes()) {
        write_help(out, m.option, m.help, nullptr);
    }
    for (const Option& o : setter_modes::options()) {
        write_help(out, o.name, o.help, o.listed);
    }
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

const Option* option_named(const char* word) {
    for (const Option& o : setter_modes::options()) {
        if (named(word, o.name)) {
            return &o;
        }
    }
    return nullptr;
}

const Mode* mode_named(const char* word) {
    for (const Mode& m : setter_modes::modes()) {
        if (same(word, m.option)) {
            return &m;
        }
    }
    return nullptr;
}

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
    const Option* given[16];
    int options = 0;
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
        if (const Mode* m = mode_named(w)) {
            if (c.mode != nullptr && c.mode != m) {
                c.detail = c.typed;
                return refuse_at(c, Refused::two_modes, w);
            }
            c.mode = m;
            c.typed = w;
            continue;
        }
        if (const Option* o = option_named(w)) {
            // What a refusal names is the value, unless the option names
            // a part of it.
            const char* value = all.value();
            c.detail = value;
            const Refused why = value == nullptr ? Refused::no_value : o->take(c, value);
            if (why != Refused::none) {
                if (why == Refused::no_value) {
                    c.detail = o->value;
                    c.detail_size = -1;
                }
                return refuse_at(c, why, o->name);
            }
            if (options < 16) {
                given[options++] = o;
            }
            continue;
        }
        return refuse_at(c, setter_modes::absent(w) ? Refused::not_built : Refused::unknown_option,
                         w);
    }
    for (int i = 0; i < options; ++i) {
        if ((taken(c) & given[i]->taken_by) == 0) {
            return refuse_at(c, Refused::only_with, given[i]->name);
        }
    }
    check_operands(c);
}

} // namespace

Command read_command(int count, char** words, bool slash_help) {
    Command c;
    c.slash_help = slash_help;
    c.operands = words;
    read_words(c, count, words);
    return c;
}

int command(int argc, char** argv, bool slash_help) {
    const Command c = read_command(argc - 1, argv + 1, slash_help);
    if (c.refused != Refused::none) {
        return refuse(c);
    }
    if (c.help || c.version) {
        return say(c.help ? write_usage : write_version);
    }
    return finish(c.mode != nullptr ? c.mode->run(c) : answer(c));
}

} // namespace grpdist
