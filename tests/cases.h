// The end-to-end expectations, kept as data that every platform's runner
// reads: grpdist's cases (grpdist-cases.txt) and testgen's suites for fixed
// seconds (testgen-suites.txt).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace cases {

// What goes wrong in a case, where one does: the kinds are "read-error"
// (the read that meets the end of the input fails with `code`),
// "write-error" (the first write to standard output fails with `code`, or
// for 0 moves nothing and reports nothing), "device-write-error" (the same
// with standard output a character device), and what only DOS has:
// "critical-read" and "critical-write" (a critical error with device code
// `code` on the first read or write), "break" (a keyboard break at the
// first read) and "disk-full" (the first write takes no byte). A runner
// plays the kinds it can bring about and leaves the other cases out.
struct Fault {
    std::string kind; // empty for none
    long code = 0;
};

struct Case {
    int line;           // where the case starts in its file
    std::string input;  // the bytes of standard input
    Fault fault;        // what goes wrong, if anything
    int status;         // the exit status
    std::string output; // the bytes of standard output
};

// The cases of a file in grpdist's case format; throws std::runtime_error,
// naming the line, on anything it cannot read.
std::vector<Case> load(const std::string& path);

// Seconds since 1970 and, for each, the 50 values of its suite in
// ascending order; throws like load.
std::map<std::uint64_t, std::vector<std::int32_t>> load_suites(const std::string& path);

// `bytes` as a quoted string in the files' own escapes, for messages.
std::string shown(const std::string& bytes);

} // namespace cases
