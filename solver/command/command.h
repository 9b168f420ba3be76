// grpdist's command line: a run, `grpdist [FILE]`; the setters' modes,
// each a row of setter-modes.cpp (--check, --overview, --explain, --make
// and --make-suite); and `grpdist --help` and `grpdist --version`.
// command.cpp is the same on every system; each system's main hands it the
// words, in an array that it may reorder.
#pragma once

#include <cstdint>

namespace grpdist {

class Text;
struct Command;

// What a mode takes beside its option, a bit each.
namespace takes {
constexpr unsigned one_file = 1U << 0U; // a FILE, or standard input
constexpr unsigned files = 1U << 1U;    // FILEs, or standard input
constexpr unsigned features = 1U << 2U; // FEATUREs
constexpr unsigned folder = 1U << 3U;   // one DIR
constexpr unsigned accept = 1U << 4U;   // --accept
constexpr unsigned seed = 1U << 5U;     // --seed
constexpr unsigned strict = 1U << 6U;   // --strict
constexpr unsigned targets = 1U << 7U;  // --groups, --group-size, --answer and --without
constexpr unsigned readings = 1U << 8U; // --readings
} // namespace takes

enum class Refused;

// A mode of the command line: its option, the rest of its usage line,
// what it does in the usage's list of options, what it takes, how its
// operands are read where they are no FILEs or DIR (nullptr otherwise),
// and what runs it, with the exit status of what it found.
struct Mode {
    const char* option;
    const char* usage;
    const char* help;
    unsigned takes;
    Refused (*read)(Command& command);
    int (*run)(const Command& command);
};

// An option that modes take: its name, the bit of takes:: that says which
// modes take it, what its value is in a message (nullptr for an option
// that takes none), what it does in the usage, the names that the usage
// lists after that (nullptr past the last, or no function at all), and
// how its value is read into the command.
struct Option {
    const char* name;
    unsigned taken_by;
    const char* value;
    const char* help;
    const char* (*listed)(int i);
    Refused (*take)(Command& command, const char* value);
};

// Why a command line is refused.
enum class Refused {
    none,
    unknown_option,
    not_built,    // a setter's option, in a build without them
    two_modes,    // `subject` after the mode `detail`
    second_file,  // where one FILE is taken
    second_input, // "-" twice
    no_value,     // an option without its value
    unknown_kind, // `detail`, up to a comma, among --accept's kinds
    only_with,    // an option without a mode that takes it
    unknown_feature,
    unknown_wrong, // no wrong solution that --fails knows
    clash,         // what --make is asked cannot hold together
    bad_seed,      // `detail`, no count from 0 to 18446744073709551615
    bad_groups,    // `detail`, no count or range of them from 0 to 100
    bad_sizes,     // nor of sizes from 0 to 256
    bad_answer,    // nor of answers from -1 to 99
    no_folder,     // --make-suite without DIR
    second_folder, // a second DIR
};

// A refusal as a row: its kind, and its text, which follows "grpdist:
// WORD: ", the word refused; "@" stands in it for what it names beside
// that word, and "*" for the names that `list` writes.
struct Refusal {
    Refused kind;
    const char* text;
    void (*list)(Text& out, const Command& command);
};

// What a command line asks for, read once.
struct Command {
    const Mode* mode = nullptr;  // nullptr for a run
    const char* typed = nullptr; // the mode's option as it was typed
    // The words that are not options, in order: the FILEs, --make's
    // FEATUREs or --make-suite's DIR.
    char* const* operands = nullptr;
    int operand_count = 0;
    unsigned accepted = 0; // the kinds of slip that --accept names
    bool strict = false;   // --strict
    bool readings = false; // --readings
    // The seed of --make and --make-suite, where one is given. Every field
    // starts at 0, so that the command takes no room in the DOS program's
    // image.
    std::uint64_t seed = 0;
    bool seeded = false;
    std::uint64_t features = 0; // that --make is to reach
    std::uint64_t without = 0;  // and not to reach
    std::uint32_t fails = 0;    // the wrong solutions that it is to fail
    // The targets of --make that were given, a bit each (--groups,
    // --group-size and --answer, in that order), each a range and as it
    // was typed.
    unsigned given = 0;
    std::int64_t ranges[3][2] = {};
    const char* typed_targets[3] = {};
    bool slash_help = false; // whether "/?" asks for the usage
    // The setters' options given, a bit each in their table's order.
    std::uint64_t options = 0;
    // Why it is refused, with the word refused and what the message
    // names beside it.
    Refused refused = Refused::none;
    const char* subject = nullptr;
    const char* detail = nullptr;
    const char* detail_end =
        nullptr; // where the part of `detail` named ends, or nullptr for all of it
    // What clashes: features asked, left out, and targets given.
    std::uint64_t clash = 0;
    std::uint64_t clash_without = 0;
    std::uint32_t clash_fails = 0;
    unsigned clash_given = 0;
    bool help = false;
    bool version = false;
};

// Reads the words after the program's name, which it reorders: the
// operands come first, in their order. They are taken in order: the first
// option that asks for help or the version, or the first word that cannot
// be taken, decides. The command is the process's one, in static storage
// as the program's other state is, read once.
const Command& read_command(int count, char** words, bool slash_help = false);

// Runs grpdist as `argv` asks, and returns its exit status; where
// `slash_help`, as on Windows and DOS, "/?" asks for the usage.
int command(int argc, char** argv, bool slash_help = false);

} // namespace grpdist
