// grpdist's command line: `grpdist [--check | --explain] [FILE]`,
// `grpdist --help` and `grpdist --version`. command.cpp is the same on
// every system; each system's console gives it what it needs.
#pragma once

namespace grpdist {

// What a command line asks for.
struct Command {
    enum class Kind {
        answer,
        check,
        explain,
        help,
        version,
        unknown_option,
        second_file,
        two_modes
    };
    Kind kind = Kind::answer;
    // For an answer, a check or an explanation, the file that holds the
    // instance, or nullptr for standard input; for a refusal, the word
    // refused.
    const char* word = nullptr;
};

// Reads the words after the program's name. They are taken in order: the
// first option that asks for help or the version, or the first word that
// cannot be taken, decides; --check and --explain do not go together. "-"
// is standard input, and after "--" every word is a file.
Command read_command(int count, const char* const* words);

// Runs grpdist as `argv` asks, and returns its exit status.
int command(int argc, const char* const* argv);

} // namespace grpdist
