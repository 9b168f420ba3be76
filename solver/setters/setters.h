// What problem setters run beside the answer: `grpdist --check`, which
// says where an instance's text and what grpdist reads of it part ways,
// `grpdist --overview`, which tells what a suite's instances reach, and
// `grpdist --explain`, which shows the route behind an answer. check.cpp
// reads an instance for all three, by the walk that a run takes
// (format.h); overview.cpp and explain.cpp build on what it finds.
//
// Each returns the exit status of what it found. A write that fails is
// the program's to turn into its status (failed_write()); after one, a
// tool writes nothing more.
#pragma once

#include "grpdist.h"

#include <cstdint>

namespace grpdist {

// --check: reads the instance on `console`, named `name` in the reports,
// and reports on standard error every place where what grpdist reads
// differs from what the text says: 0 for a clean instance, 1 otherwise, or
// the system's error code where a read failed.
int check(const Console& console, const char* name);

// How far an inspection reads: on after the end value, as --check does, or no
// further than a run, which leaves a shared input where a run leaves it.
enum class Reach { on, as_run };

// What a check of the instance on `console` found, without a word of it
// written: what --overview and --explain need of it.
struct Findings {
    std::int64_t slips = 0;                 // the reports that --check would write
    bool stopped = false;                   // whether the check stopped at its limit
    std::int32_t error = 0;                 // 106 or 201 where a run ends with it, or 0
    format::Stop stop = format::Stop::none; // where the walk stopped
    long failure = 0;                       // the system's code where a read failed, or 0
    std::int32_t groups = 0;                // M, as read
    std::int64_t values = 0;                // the element values read
    bool empty_group = false;
    bool repeated_element = false; // an element twice in one group
    Instance instance;             // as a run reads it
};
void inspect(const Console& console, Findings& found, Reach reach);

// --overview: the line of the instance on `console`, named `name` in it,
// and its exit status, 0 for a clean instance and 1 otherwise (an input
// that cannot be read is named on standard error, and has no line); after
// the last instance, overview_end() writes the features that the clean
// ones reach.
int overview(const Console& console, const char* name);
int overview_end(const Console& console);

// --explain: writes on `console` what a run writes and, after its answer,
// the route behind it: the exit status, a run's.
int explain(const Console& console, const char* name);

} // namespace grpdist
