// The problem setters' modes and options of the command line, as this
// build has them: setter-modes.cpp gives their rows and runs them, and
// setter-modes-none.cpp stands for a build without them (DOS), which
// refuses them by name.
#pragma once

#include "command.h"
#include "text.h"

#include <span>

namespace grpdist {
class Words;
}

namespace grpdist::setter_modes {

// The mode that `word` names, or nullptr.
const Mode* mode_named(const char* word);

// Takes the option `word` into `c`, its value the next of `words` where
// it takes one and gives none after "=": false where `word` is none of
// theirs. A value that cannot be taken is a refusal of `c`.
bool take_option(Command& c, Words& words, const char* word);

// Refuses an option given that the mode of `c` does not take.
void check_options(Command& c);

// Their refusals.
std::span<const Refusal> refusals();

// Their lines of the usage: the forms, and what each mode and option does.
void write_forms(Text& out);
void write_help(Text& out);

// Whether `word` is a setter's option that this build does not have.
bool absent(const char* word);

} // namespace grpdist::setter_modes
