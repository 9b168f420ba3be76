// grpdist's command line: `grpdist [FILE]`, `grpdist --help` and
// `grpdist --version`. command.cpp is the same on every system; each
// system's console gives it what it needs.
#pragma once

namespace grpdist {

// What a command line asks for.
struct Command {
    enum class Kind { answer, help, version, unknown_option, second_file };
    Kind kind = Kind::answer;
    // For an answer, the file that holds the instance, or nullptr for
    // standard input; for a refusal, the word refused.
    const char* word = nullptr;
};

// Reads the words after the program's name. They are taken in order: the
// first option that asks for help or the version, or the first word that
// cannot be taken, decides. "-" is standard input, and after "--" every
// word is a file.
Command read_command(int count, const char* const* words);

// Runs grpdist as `argv` asks, and returns its exit status.
int command(int argc, const char* const* argv);

} // namespace grpdist
