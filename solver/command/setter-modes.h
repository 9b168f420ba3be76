// The problem setters' modes of the command line as this build has them:
// setter-modes.cpp runs them over their FILEs, and setter-modes-none.cpp
// stands for a build without them (DOS), which refuses them.
#pragma once

#include "command.h"

namespace grpdist::setter_modes {

// Whether this build has them.
bool built();

// Their lines of the usage: the forms, and what they do.
const char* synopsis();
const char* options();

// The kinds of slip named in `list` for --accept, added to `kinds`:
// nullptr, or the first unknown one, which a comma or the end ends; and
// the name of kind `i`, for the message, or nullptr past the last.
const char* accept(const char* list, unsigned& kinds);
const char* kind_name(int i);

// The features of --make: the one of `name`, or -1; the name of feature
// `f`, or nullptr past the last; and where `features` cannot hold
// together, a smallest set that clashes into `clash`, and how many, or 0.
int feature_named(const char* name);
const char* feature_name(int f);
int clashing(std::uint32_t features, int (&clash)[3]);

// Runs the mode of `command`, one of --check, --overview and --explain,
// over its FILEs among the `count` words: the exit status of what it found.
// --explain's FILE already stands in the place of standard input.
int run(const Command& command, int count, const char* const* words);

} // namespace grpdist::setter_modes
