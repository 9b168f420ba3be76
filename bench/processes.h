// Whole processes, started and timed as the benchmarks time them: each
// directly, with no shell in between, its standard input a file or a pipe
// that cat feeds, its standard output where the caller says.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bench {

// A command: the program's path, then its arguments.
using Command = std::vector<std::string>;

// `text` split at its spaces.
Command split(const std::string& text);

// Runs `command` once, standard input from `input` (through a pipe that
// cat fills, where `piped`) and standard output to the descriptor `out`;
// the wall time in seconds from the start of the first process to the end
// of the last. Throws std::runtime_error where a process cannot start or
// does not end with status 0.
double run_once(const Command& command, const std::filesystem::path& input, bool piped, int out);

// The median of `times`, 0 for none.
double median(std::vector<double> times);

} // namespace bench
