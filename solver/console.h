// The process's own console for grpdist: console-posix.cpp and
// console-win32.cpp each provide it.
#pragma once

#include "grpdist.h"

namespace grpdist {

// Sets up standard input and output and the handling of a keyboard break,
// which ends the process at once with status 255 and no message.
Console system_console();

} // namespace grpdist
