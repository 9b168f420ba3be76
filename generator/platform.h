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
    [[maybe_unused]] unsigned long saved_ = 0; // what the system had set, where it has a setting
};

// Waits at least 10 milliseconds, and as little more as the system allows.
void pause();

// Has the system report a write that cannot be made (a reader that has gone,
// a limit on the size of files) as a failure of that write, where it would
// otherwise end the process.
void report_failed_writes();

// Writes `text` on standard error, whole. Where standard error is
// non-blocking and full for the moment, it waits until the text can go; any
// other failure loses it, as nothing is left to report that on. Nothing is
// allocated.
void report(const char* text);

// Creates or truncates the file `name` in the current directory and writes
// exactly `bytes` into it. Returns nullptr, or the system's reason for the
// failure, which stays valid until the next call. Nothing is allocated. A
// file that was created stays, with whatever reached it.
const char* write_file(const std::string& name, const std::string& bytes);

} // namespace testgen::platform
