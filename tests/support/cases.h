// The end-to-end expectations, kept as data that every platform's runner
// reads: grpdist's cases (grpdist-cases.txt) and testgen's suites for fixed
// seconds (testgen-suites.txt).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace cases {

// What goes wrong in a case, where one does. A runner switches over the
// kind with no default, so that the compiler names every runner that a new
// kind must reach, and says how many cases it could not play.
enum class FaultKind {
    none,
    read_error,         // the read that meets the end of the input fails with `code`
    write_error,        // the first write to standard output fails with `code`, or
                        // for 0 moves nothing and reports nothing
    device_write_error, // the same, with standard output a character device
    // What only DOS has:
    critical_read,  // a critical error with device code `code` on the first read
    critical_write, // the same on the first write
    keyboard_break, // a keyboard break at the first read
    disk_full,      // the first write takes no byte
};

struct Fault {
    FaultKind kind = FaultKind::none;
    long code = 0;
};

struct Case {
    int line;           // where the case starts in its file
    std::string input;  // the bytes of standard input
    Fault fault;        // what goes wrong, if anything
    int status;         // the exit status
    std::string output; // the bytes of standard output
    // Whether the input says plainly what grpdist reads of it, as a setter
    // means it: every number there and in range, nothing after the end
    // value, no byte that the reader takes otherwise than it looks.
    bool clean = false;
};

// The cases of a file in grpdist's case format; throws std::runtime_error,
// naming the line, on anything it cannot read.
std::vector<Case> load(const std::string& path);

// What a runner did with a case: played it, left it to another runner of
// the same system, or could not bring its fault about.
enum class Played { yes, elsewhere, cannot };

// Hands every case of the file at `path` to `play`; says on standard
// output how many cases it could not play, and returns how many it played.
// Throws like load, and where the file has no case.
int play_all(const std::string& path, const char* runner,
             const std::function<Played(const Case&)>& play);

// Seconds since 1970 and, for each, the 50 values of its suite in
// ascending order; throws like load.
std::map<std::uint64_t, std::vector<std::int32_t>> load_suites(const std::string& path);

// `bytes` as a quoted string in the files' own escapes, for messages.
std::string shown(const std::string& bytes);

} // namespace cases
