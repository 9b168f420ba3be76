// The process's own console for grpdist: console-posix.cpp,
// console-win32.cpp and console-dos.cpp each provide it.
#pragma once

#include "grpdist.h"

namespace grpdist {

// Sets up standard input and output and the handling of a keyboard break,
// which ends the process at once with status 255 and no message.
Console system_console();

// The same, with standard input always read as the solver asks, never
// ahead: what reading ahead must match, for the tests and the benchmarks
// (POSIX and Windows).
Console plain_console();

} // namespace grpdist
