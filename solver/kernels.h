// The one step of grpdist that has a faster form than the plain program's:
// taking the values of a large group from the input buffer many bytes at a
// time. Each form is a table of kernels, `Kernels`; the program picks the
// best one that the CPU can run once, at start-up. kernels-x86_64.cpp
// gives the SSE2 and AVX2 forms, kernels-plain.cpp stands for every other
// CPU, which has the plain program's form alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace grpdist {

// Input bytes that a scan may read beyond the end of the data; the buffer
// that holds them must have this many more.
constexpr std::size_t scan_reach = 64;

// Takes up to `most` element values from data[at] onwards, as long as each
// is a run of separators (bytes 0 to 32 but 26) and then one to eight
// decimal digits, ended by a byte 0 to 32 that lies before `end`. Such a
// value is exactly what the full reader would make of it. Each value's
// element e is marked by setting seen[e] to 1 (seen has 256 bytes). Leaves
// `at` after the last value taken and returns how many it took, perhaps 0:
// whatever it leaves is for the full reader.
using Scan = std::int32_t (*)(const unsigned char* data, std::size_t& at, std::size_t end,
                              unsigned char* seen, std::int32_t most);

struct Kernels {
    const char* name;
    // The scan of group values, or nullptr where the values are read one
    // by one, as the plain program does.
    Scan scan;
};

// The plain program: no fast form of anything.
inline constexpr Kernels plain_kernels{"plain", nullptr};

// Every table that this build has and this CPU can run, the plain one
// first and the fastest last.
std::span<const Kernels> kernel_tables();

} // namespace grpdist
