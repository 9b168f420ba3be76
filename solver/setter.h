// What problem setters run beside the answer: `grpdist --check`, which
// says where an instance's text and what grpdist reads of it part ways,
// `grpdist --explain`, which shows the route behind an answer, and
// `grpdist --overview`, which tells what a suite's instances reach.
// check.cpp, explain.cpp and overview.cpp give them, and setters.cpp runs
// them from the command line.
#pragma once

#include "grpdist.h"

namespace grpdist {

// What a setter's look at one instance comes to: the exit status, and
// whether the command goes on to the next FILE; it does not where writing
// failed, which ends it with the write's code.
struct Looked {
    int status;
    bool go_on;
};

// Checks the instance on `console`, named `name` in the messages: the
// exit status, 0 for a clean instance and 1 otherwise, or the system's
// error code where reading or writing failed.
Looked check(const Console& console, const char* name);

// Runs grpdist on `console` and, after its answer, writes the route behind
// it: the exit status, a plain run's.
int explain(const Console& console);

// What a check of the instance on `console` found, without a word of it
// written, and what --overview needs of it.
struct Checked {
    int slips = 0;           // the reports that --check would write, were there no limit
    int error = 0;           // 106 or 201 where a run ends with it, or 0
    long failure = 0;        // the system's code where a read failed, or 0
    std::int32_t groups = 0; // M, as read
    long values = 0;         // the element values read
    bool empty_group = false;
    bool repeated_element = false; // an element twice in one group
    Instance instance;             // as a run reads it, where it is clean
};
void survey(const Console& console, Checked& checked);

// --overview: the line of the instance on `console`, named `name` in it,
// and its exit status, 0 for a clean instance and 1 otherwise (a file that
// cannot be read is named on standard error, and has no line), or the
// system's error code where writing failed; and after the last instance,
// the features that the clean ones reach.
Looked overview(const Console& console, const char* name);
Looked overview_end(const Console& console);

} // namespace grpdist
