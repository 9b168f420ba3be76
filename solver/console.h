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
// (not on DOS, which never reads ahead).
Console plain_console();

// For the command line.
constexpr int standard_output = 1;
constexpr int standard_error = 2;

// Puts the file at `path` in the place of standard input: 0, or the
// system's error code.
long open_input(const char* path);

// How the system ends a line of text.
const char* line_end();

// Writes `size` bytes whole on `stream`: 0, or the system's error code.
long put(int stream, const char* data, std::size_t size);

// The system's words for an error code, without a line end.
const char* reason(long code);

} // namespace grpdist
