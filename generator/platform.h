// What testgen needs of the system it runs on; platform-posix.cpp and
// platform-win32.cpp each provide it.
#pragma once

#include <cstdint>
#include <string>

namespace testgen::platform {

// The calendar time in whole seconds since 1970-01-01 00:00:00 UTC, read
// as 64 bits on every build so that it goes on past 2038.
std::int64_t clock_seconds();

// While it lives, the system's timers are as fine as it can make them, so
// that pauses of 10 milliseconds come out close to that.
class Pacing {
  public:
    Pacing();
    ~Pacing();
    Pacing(const Pacing&) = delete;
    Pacing(Pacing&&) = delete;
    Pacing& operator=(const Pacing&) = delete;
    Pacing& operator=(Pacing&&) = delete;

  private:
    unsigned long saved_ = 0;
};

// Waits at least 10 milliseconds, and as little more as the system allows.
void pause();

// Creates or truncates the file `name` in the current directory and writes
// exactly `bytes` into it. On failure returns false with the system's reason
// in `reason`; a file that was created stays, with whatever reached it.
bool write_file(const std::string& name, const std::string& bytes, std::string& reason);

} // namespace testgen::platform
