// Programs under test that say when a moment has come: a library of ours,
// preloaded, writes one byte on a pipe of the test's when a read stalls or
// a write hangs, so that the test can act on the program right then.
#pragma once

#include "child.h"

#include <string>

namespace testing_support {

struct Telling {
    Process process;
    int moment; // the pipe's read end
};

// Starts `child`, whose environment preloads such a library, with the
// variable `told` naming the pipe's write end, which the child inherits
// under its own number.
Telling start_telling(Child child, const std::string& told);

// Waits for the byte, and closes the pipe: false where the program ended
// without telling.
bool moment_came(const Telling& telling);

} // namespace testing_support
