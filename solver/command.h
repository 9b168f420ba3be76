// grpdist's command line: `grpdist [FILE]`, `grpdist --explain [FILE]`,
// `grpdist --check [FILE...]`, `grpdist --overview [FILE...]`, `grpdist
// --help` and `grpdist --version`. command.cpp is the same on every system;
// each system's console gives it what it needs.
#pragma once

namespace grpdist {

// The words after the program's name, one by one: "--" ends the options,
// and every word after it is a FILE.
class Words {
  public:
    Words(int count, const char* const* words) : count_(count), words_(words) {}

    // The next word, and whether it is an option; false after the last.
    bool next(const char*& word, bool& option);

  private:
    int count_;
    const char* const* words_;
    int at_ = 0;
    bool options_ = true;
};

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

// Says on standard error, after the program's name, `word`, `why` and
// `after`, a line end where nothing more follows.
void complain(const char* word, const char* why, const char* after = "\n");

// Puts the FILE `word` in the place of standard input ("-" is standard
// input itself): 0, or the system's code, which is then said on standard
// error with the name.
long take_input(const char* word);

// What the problem setters' options add: their lines of the usage, their
// forms and what they do, and their runs, --check and --overview over the
// FILEs of `words`, and --explain of the input in place, as `c` asks,
// which return the exit status.
// setters.cpp gives them, and setter-none.cpp, for a build without them
// (DOS), no lines and refusals.
const char* setter_synopsis();
const char* setter_options();
int looks(const Command& c, int count, const char* const* words);

} // namespace grpdist
