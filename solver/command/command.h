// grpdist's command line: `grpdist [FILE]`, `grpdist --explain [FILE]`,
// `grpdist --check [FILE...]`, `grpdist --overview [FILE...]`, `grpdist
// --help` and `grpdist --version`. command.cpp is the same on every
// system; each system's main hands it the words.
#pragma once

#include <cstdint>

namespace grpdist {

// What a command line asks for.
struct Command {
    enum class Kind {
        answer,
        check,
        explain,
        overview,
        make,
        make_suite,
        help,
        version,
        // The refusals.
        unknown_option,
        second_file,
        second_input,
        two_modes,
        not_built, // a setter's option, in a build without them
        no_kind,   // --accept without a kind
        unknown_kind,
        accept_alone, // --accept without --check, --overview or --explain
        unknown_feature,
        clash,      // features of --make that cannot hold together
        bad_seed,   // --seed without a count from 0 to 4294967295
        seed_alone, // --seed without --make or --make-suite
        no_folder,  // --make-suite without DIR
        words_after // a word after --make-suite DIR
    };
    Kind kind = Kind::answer;
    // How many FILEs there are (none for standard input), and the first;
    // for a refusal, the word refused, and an unknown kind.
    int files = 0;
    const char* word = nullptr;
    const char* kind_named = nullptr;
    // The kinds of slip that --accept names.
    unsigned accepted = 0;
    // What --make is to reach, a bit a feature, and where --make-suite
    // writes; and the seed of either. For a clash, the features that
    // clash.
    std::uint32_t features = 0;
    const char* folder = nullptr;
    std::uint32_t seed = 1;
    int clash[3] = {-1, -1, -1};
    // Whether "/?" asks for the usage where an option may stand.
    bool slash_help = false;
};

// Reads the words after the program's name. They are taken in order: the
// first option that asks for help or the version, or the first word that
// cannot be taken, decides; --check, --overview and --explain do not go
// together. "-" is standard input, which only --check and --overview take
// among other FILEs, and once.
Command read_command(int count, const char* const* words, bool slash_help = false);

// Runs grpdist as `argv` asks, and returns its exit status; where
// `slash_help`, as on Windows and DOS, "/?" asks for the usage.
int command(int argc, const char* const* argv, bool slash_help = false);

} // namespace grpdist
