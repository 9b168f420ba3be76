// What testgen needs of the system it runs on; platform-posix.cpp and
// platform-win32.cpp each provide it.
#pragma once

#include <cstdint>
#include <string>

namespace testgen::platform {

// The calendar time in whole seconds.
std::uint32_t clock_seconds();

// Waits 10 milliseconds.
void pause();

// Creates or truncates the file `name` in the current directory and writes
// exactly `bytes` into it. On failure returns false with the system's reason
// in `reason`; a file that was created stays, with whatever reached it.
bool write_file(const std::string& name, const std::string& bytes, std::string& reason);

} // namespace testgen::platform
