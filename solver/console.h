// The process's own console for grpdist: console-posix.cpp,
// console-win32.cpp and console-dos.cpp each provide it.
#pragma once

#include "grpdist.h"

namespace grpdist {

// Sets up standard input and output and the handling of a keyboard break,
// which ends the process at once with status 255 and no message.
Console system_console();

} // namespace grpdist
