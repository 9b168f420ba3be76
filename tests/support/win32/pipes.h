// Pipes for the Windows tests of the programs.
#pragma once

#include <string>

#include <windows.h>

namespace testing_support {

// A pipe of which only the end that a child uses is inherited: the read end
// when it reads.
struct Pipe {
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    explicit Pipe(bool child_reads);
};

// Everything that reaches the read end `read` of a pipe until its writers
// are gone; closes it.
std::string drain(HANDLE read);

} // namespace testing_support
