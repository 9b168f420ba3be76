// grpdist's standard streams, as the solver and the tools take them, on
// every system: standard input read ahead where that pays (read-ahead.h),
// and the one gate that every byte written passes, on either stream. The
// gate first puts a file read ahead back where the solver's reads leave
// it, and lets through what was held off meanwhile; so does the end of the
// program, and so does a FILE taking standard input's place. Under it lie
// the system's own calls (system.h), bound at link time.
#pragma once

#include "grpdist.h"

namespace grpdist::streams {

// The standard streams for a run or a setter's look at an instance:
// standard input from where it stands, read ahead where it is a file that
// can be positioned, and the keyboard break set up for the process.
Console console();

// The same, with standard input always read as the solver asks, never
// ahead: what reading ahead must match, for the tests and the benchmarks.
Console plain_console();

// Standard output and standard error alone, for the usage, the version and
// complaints: nothing is set up on standard input, which reads as empty.
Console writer();

// The same for a mode that reads no input but may run a while (--make
// and --make-suite): the keyboard break set up as for a run, which then
// ends the program with status 255.
Console no_input();

// Puts the FILE `name` in the place of standard input, "-" being standard
// input as it was given, once what was read of the input before stands
// where the solver's reads left it: 0, or the system's error code, which
// is then said on standard error with the name.
long take_input(const char* name);

} // namespace grpdist::streams
