// The inputs that grpdist's benchmarks measure, made the same way on every
// run: empty, the sample instance of solver/sample.txt, a chain of 100
// groups, every 7th group full, every group full; 100 groups as setters
// write them, of values from a fixed sequence (typical: 20 to 100 values
// a group, 23 KB; largest, as large as judges take: 1,000 values a group,
// 590 KB; clean: as large, of 1,650 values a group within 0 to 255, so
// that --check finds no slip); and one group of such values (large:
// 3,000,000 values, 11.7 MB; huge: 26,000,000, 101 MB).
#pragma once

#include <filesystem>
#include <string>

namespace bench {

// The input called `name`; throws std::invalid_argument for no such name.
std::string input(const std::string& name);

// Writes the input called `name` into `file`; false for no such name.
bool write_input(const std::string& name, const std::filesystem::path& file);

} // namespace bench
