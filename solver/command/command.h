// grpdist's command line: `grpdist [FILE]`, `grpdist --explain [FILE]`,
// `grpdist --check [FILE...]`, `grpdist --overview [FILE...]`, `grpdist
// --help` and `grpdist --version`. command.cpp is the same on every
// system; each system's main hands it the words.
#pragma once

namespace grpdist {

// What a command line asks for.
struct Command {
    enum class Kind {
        answer,
        check,
        explain,
        overview,
        help,
        version,
        unknown_option,
        second_file,
        second_input,
        two_modes
    };
    Kind kind = Kind::answer;
    // How many FILEs there are (none for standard input); for a refusal,
    // the word refused.
    int files = 0;
    const char* word = nullptr;
};

// Reads the words after the program's name. They are taken in order: the
// first option that asks for help or the version, or the first word that
// cannot be taken, decides; --check, --overview and --explain do not go
// together. "-" is standard input, which only --check and --overview take
// among other FILEs, and once.
Command read_command(int count, const char* const* words);

// Runs grpdist as `argv` asks, and returns its exit status.
int command(int argc, const char* const* argv);

} // namespace grpdist
