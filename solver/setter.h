// What problem setters run beside the answer: `grpdist --check`, which
// says where an instance's text and what grpdist reads of it part ways,
// and `grpdist --explain`, which shows the route behind an answer.
// check.cpp and explain.cpp give them; setter-none.cpp, for a build
// without them (DOS), refuses both.
#pragma once

#include "grpdist.h"

namespace grpdist {

// The usage's lines for these options, or "" where the build has none:
// their forms, and what they do.
const char* setter_synopsis();
const char* setter_options();

// Checks the instance on `console`, named `name` in the messages: the
// exit status, 0 for a clean instance and 1 otherwise, or the system's
// error code where reading or writing failed.
int check(const Console& console, const char* name);

// Runs grpdist on `console` and, after its answer, writes the route behind
// it: the exit status, a plain run's.
int explain(const Console& console);

} // namespace grpdist
