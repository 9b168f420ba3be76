// The test-suite generator: it chooses the values of a digit-deletion suite
// and writes one file for each of them, holding the value and its answer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace testgen {

// The program's state lives in globals: the best-deletion step takes its
// input and leaves its answer there, and the tests look at them the same way.
extern std::string s;                             // file-name prefix
extern std::string tmp;                           // name of the current test file
extern std::set<std::int32_t> tests;              // the suite's values
extern std::set<std::int32_t>::const_iterator it; // the value being written
extern std::int32_t n;                            // input of best_deletion, consumed by it
extern std::int32_t result;                       // the candidate being built
extern std::int32_t maxnew;                       // the answer left by best_deletion
extern std::int32_t counter;                      // exponent for the next kept digit
extern std::int32_t r;                            // the latest random value
extern std::vector<std::int32_t> number;          // digits of the value, units first

constexpr std::size_t suite_size = 50;
constexpr std::array<std::int32_t, 11> fixed_values = {201,   299,   77700, 10, 55314, 2314,
                                                       99999, 12345, 98765, 35, 65};
constexpr std::size_t draws_per_value = 4;

// Leaves in maxnew the largest number that deleting one decimal digit of n
// gives (0 for a one-digit or non-positive n); n is left 0.
void best_deletion();

// The random value that one attempt makes of its draws, each 0 to 32767:
// a value from 10 to 99999.
std::int32_t attempt_value(const std::array<std::int32_t, draws_per_value>& draws);

// Fills tests with the fixed values and random ones until it holds
// suite_size values, calling pause after every random attempt. Returns the
// number of attempts made.
std::size_t build_pool(void (*pause)());

// Writes one file for each value of tests (at most 99), in ascending
// order, walking it over them. A file that cannot be written is reported
// on standard error and the others are still written. What the files need
// is allocated before the first is opened. Returns the exit status: 0, or
// 1 after any failure.
int write_suite();

// The whole program: seeds from the clock (or from SOURCE_DATE_EPOCH),
// builds the pool, writes the suite.
int run() noexcept;

// The program as its command line asks: the usage text for --help, the
// version for --version, whichever comes first, and otherwise run(), every
// other argument ignored.
int command(int argc, const char* const* argv) noexcept;

} // namespace testgen
