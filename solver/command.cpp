#include "command.h"

#include "console.h"
#include "setter.h"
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

// The hint after every refusal of the command line.
constexpr const char* see_usage = " (grpdist --help shows the usage)\n";

// Writes the texts on standard output: the exit status, 0 or the code of
// the write that failed, which is then said on standard error.
int say(const Console& console, std::initializer_list<const char*> texts) {
    Text out(console, standard_output);
    for (const char* text : texts) {
        out << text;
    }
    const long failed = out.flush();
    if (failed != 0) {
        Text(console, standard_error) << "grpdist: standard output: " << reason(failed) << "\n";
    }
    return static_cast<int>(failed);
}

// Says on standard error why the command line was refused, and returns
// status 2, whether that could be written or not.
int refuse(const Console& console, const char* word, const char* why) {
    Text(console, standard_error) << "grpdist: " << word << ": " << why << see_usage;
    return 2;
}

} // namespace

Command read_command(int count, const char* const* words) {
    Command c;
    bool options = true;
    for (int i = 0; i < count; ++i) {
        const char* w = words[i];
        const bool checking = options && same(w, "--check");
        if (checking || (options && same(w, "--explain"))) {
            const Command::Kind mode = checking ? Command::Kind::check : Command::Kind::explain;
            if (c.kind != Command::Kind::answer && c.kind != mode) {
                return {Command::Kind::two_modes, w};
            }
            c.kind = mode;
        } else if (options && same(w, "--")) {
            options = false;
        } else if (options && same(w, "--help")) {
            return {Command::Kind::help, nullptr};
        } else if (options && same(w, "--version")) {
            return {Command::Kind::version, nullptr};
        } else if (options && w[0] == '-' && w[1] != '\0') {
            return {Command::Kind::unknown_option, w};
        } else if (c.word != nullptr) {
            return {Command::Kind::second_file, w};
        } else {
            c.word = w;
        }
    }
    return c;
}

int command(int argc, const char* const* argv) {
    const Command c = read_command(argc - 1, argv + 1);
    const bool named = c.word != nullptr && !same(c.word, "-");
    const bool reads = c.kind == Command::Kind::answer || c.kind == Command::Kind::check ||
                       c.kind == Command::Kind::explain;
    // The file goes in place of standard input before the console is set up
    // on it; one that cannot be opened is said through the console as it
    // was.
    const long unopened = reads && named ? open_input(c.word) : 0;
    const Console console = system_console();
    switch (c.kind) {
    case Command::Kind::help:
        return say(console,
                   {usage_head, setter_synopsis(), usage_middle, usage_tail, setter_options()});
    case Command::Kind::version:
        return say(console, {version});
    case Command::Kind::unknown_option:
        return refuse(console, c.word, "unknown option");
    case Command::Kind::second_file:
        return refuse(console, c.word, "one FILE only");
    case Command::Kind::two_modes:
        return refuse(console, c.word, "one of --check and --explain only");
    case Command::Kind::answer:
    case Command::Kind::check:
    case Command::Kind::explain:
        break;
    }
    if (unopened != 0) {
        Text(console, standard_error) << "grpdist: " << c.word << ": " << reason(-unopened) << "\n";
        return static_cast<int>(-unopened);
    }
    if (c.kind == Command::Kind::check) {
        return check(console, named ? c.word : "standard input");
    }
    return c.kind == Command::Kind::explain ? explain(console) : run(console);
}

} // namespace grpdist
