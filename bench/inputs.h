// The inputs that grpdist's benchmarks measure, made the same way on every
// run: empty, a chain of 100 groups, every 7th group full, every group
// full, and one group of values from a fixed sequence (large: 3,000,000
// values, 11.7 MB; huge: 26,000,000, 101 MB).
#pragma once

#include <filesystem>
#include <string>

namespace bench {

// Writes the input called `name` into `file`; false for no such name.
bool write_input(const std::string& name, const std::filesystem::path& file);

} // namespace bench
