// Starting a built program on streams of the test's choosing, with the
// limits and signal dispositions that a shell or a service manager may hand
// it. program-posix.cpp and program-win32.cpp each provide it.
#pragma once

#include "streams.h"

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct Child {
    std::string program{};
    std::vector<std::string> args{}; // after the program's path
    // What become standard input, output and error (see streams.h).
    Stream in = standard_input;
    Stream out = standard_output;
    Stream err = standard_error;
    std::filesystem::path dir{};    // where it runs; empty for here
    std::vector<std::string> env{}; // changes, as run() takes them
    // POSIX systems alone:
    long file_size_limit = -1; // RLIMIT_FSIZE in bytes, or -1 for none
    long data_limit = -1;      // RLIMIT_DATA in bytes, or -1 for none
    int ignored = 0;           // a signal it starts with ignored, or 0
};

// Starts `child` through the build's launcher; the caller keeps its own
// streams.
Process start(const Child& child);

// A stream on the file at `path` for a child to read, or to write (the
// file created or emptied); throws where it cannot be opened.
Stream open_stream(const std::filesystem::path& path, bool writing);
void close_stream(Stream stream);

// Where the file that `stream` reads stands, or -1; and setting it.
long long offset_of(Stream stream);
void seek_to(Stream stream, long long offset);

// Waits for `process` and returns its exit status, or on POSIX systems
// 128 plus the signal that ended it.
int status_of(Process process);

} // namespace testing_support
