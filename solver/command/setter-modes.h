// The problem setters' modes and options of the command line, as this
// build has them: setter-modes.cpp gives their rows and runs them, and
// setter-modes-none.cpp stands for a build without them (DOS), which
// refuses them by name.
#pragma once

#include "command.h"

#include <span>

namespace grpdist::setter_modes {

// Their rows: --check, --overview, --explain, --make and --make-suite,
// the options that they take, and what they refuse.
std::span<const Mode> modes();
std::span<const Option> options();
std::span<const Refusal> refusals();

// Whether `word` is a setter's option that this build does not have.
bool absent(const char* word);

} // namespace grpdist::setter_modes
