// What the Windows console does with the system's error codes and with
// console events, for the tests to call directly: Wine delivers no
// Ctrl-Break, and no code above 999 can be had from it on demand.
#pragma once

#include <windows.h>

namespace grpdist::win32 {

// The negated code that the solver reports for a failed transfer; the
// run-time error line has room for three digits, so codes above 999 are
// given as 999.
long failure(DWORD code);

// The console's handler: a Ctrl-C or Ctrl-Break ends the process at once
// with status 255; every other event is left to the next handler.
BOOL WINAPI keyboard_break(DWORD event);

} // namespace grpdist::win32
