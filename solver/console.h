// The process's own console for grpdist: console-posix.cpp,
// console-win32.cpp and console-dos.cpp each provide it.
#pragma once

#include "grpdist.h"

namespace grpdist {

// Sets up standard input and output and the handling of a keyboard break,
// which ends the process at once with status 255 and no message. Every
// byte that grpdist writes, on standard output or standard error, goes
// through the console's write, the system's one writer: it first puts a
// file on standard input back where the solver's reads leave it (a file
// read ahead, see blocks.h), and lets through what was held off meanwhile.
Console system_console();

// The same, with standard input always read as the solver asks, never
// ahead: what reading ahead must match, for the tests and the benchmarks
// (not on DOS, which never reads ahead).
Console plain_console();

// Puts the file at `path` in the place of standard input, or for nullptr
// standard input back as it was given: 0, or the negated system error
// code. A directory is refused as a file that cannot be read. The input
// before is left as a write would leave it; set the console up again for
// the new one.
long open_input(const char* path);

// The system's words for an error code, without a line end.
const char* reason(long code);

} // namespace grpdist
