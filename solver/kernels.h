// The two steps of grpdist that have faster forms than the plain program's:
// taking the values of a large group from the input buffer many bytes at a
// time, and the shortest-path pass. Each form is a table of kernels,
// `Kernels`; the program picks the best one that the CPU can run once, at
// start-up. kernels-plain.cpp gives the plain program's form, which every
// CPU runs; kernels-x86_64.cpp the SSE2 and AVX2 forms (the AVX2 ones from
// kernels-avx2.cpp, compiled for those instructions alone), and
// kernels-other.cpp stands for every other CPU, which has the plain form
// alone. The kernels know the input format and nothing of the solver.
#pragma once

#include "format.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace grpdist {

// Input bytes that a scan may read beyond the end of the data; the buffer
// that holds them must have this many more.
constexpr std::size_t scan_reach = 64;

// Takes up to `most` element values from data[at] onwards, as long as each
// is a run of separators and then one to eight decimal digits, ended by a
// separator that lies before `end`. Such a value is exactly what the full
// reader would make of it. Each value's element e is marked by setting
// seen[e] to 1 (seen has 256 bytes). Leaves `at` after the last value taken
// and returns how many it took, perhaps 0: whatever it leaves is for the
// full reader.
using Scan = std::int32_t (*)(const unsigned char* data, std::size_t& at, std::size_t end,
                              unsigned char* seen, std::int32_t most);

// The distances between the nodes of the overlap graph, in bytes, with INF
// (255) for "not connected". A finite distance is at most 101 (a path
// through every node), so the sum of two entries is at most 202 when both
// are finite and, added with saturation, stays INF when one is not: every
// distance comes out as in wider integers. Each row has 128 entries, of
// which the first `nodes` are used; the rest are padding, so that the
// loops run over whole rows, which compilers turn into vector code, and the
// matrix lies on 64 bytes, so that whole vectors load.
constexpr std::size_t max_nodes = format::most_groups + 2;
constexpr std::size_t row_size = 128;
static_assert(max_nodes <= row_size);
constexpr std::uint8_t INF = 255;
struct alignas(64) Distances {
    std::uint8_t row[max_nodes][row_size];
};

// Runs the shortest-path pass over the first `nodes` nodes of `dist`.
using ShortestPaths = void (*)(Distances& dist, int nodes);

struct Kernels {
    const char* name;
    // The scan of group values, or nullptr where the values are read one
    // by one, as the plain program does.
    Scan scan;
    ShortestPaths shortest_paths;
};

// Floyd-Warshall, in place: for every intermediate node w, every pair i, j
// gets min(dist[i][j], dist[i][w] + dist[w][j]), the sum saturating at INF.
// The matrix is symmetric, so row i's way to w is entry i of w's row; a row
// with no way to w gains nothing through it. Written once, and compiled by
// each table's file for its own instructions: `Tag` is a type of that
// file's unnamed namespace, so that no copy built for one CPU can stand in
// for another.
template <typename Tag> void floyd_warshall(Distances& dist, int nodes) {
    for (int w = 0; w < nodes; ++w) {
        alignas(64) std::uint8_t through[row_size];
        std::memcpy(through, dist.row[w], row_size);
        for (int i = 0; i < nodes; ++i) {
            const std::uint8_t to_w = through[i];
            if (to_w == INF) {
                continue;
            }
            // In bytes, which vector code takes many at a time. A finite
            // entry is at most 101, so only INF can pass 255 - to_w, and
            // capping the entry there makes the sum INF exactly for INF.
            const auto most = static_cast<std::uint8_t>(INF - to_w);
            for (std::size_t j = 0; j < row_size; ++j) {
                const auto sum =
                    static_cast<std::uint8_t>((through[j] < most ? through[j] : most) + to_w);
                std::uint8_t& entry = dist.row[i][j];
                entry = entry < sum ? entry : sum;
            }
        }
    }
}

// The plain program's pass, as built for every CPU (kernels-plain.cpp).
void plain_shortest_paths(Distances& dist, int nodes);

// The plain program: no fast form of anything.
inline constexpr Kernels plain_kernels{"plain", nullptr, plain_shortest_paths};

// Every table that this build has and this CPU can run, the plain one
// first and the fastest last; and that last one, which a run takes
// (kernels-x86_64.cpp, kernels-other.cpp).
std::span<const Kernels> kernel_tables();
const Kernels& fastest_kernels();

// The x86-64 forms: the SSE2 scan (kernels-x86_64.cpp), and the AVX2 scan
// and pass (kernels-avx2.cpp), only for CPUs with AVX2, BMI, BMI2 and
// POPCNT, which is what cpu_has_avx2() tells: cpu-glibc.cpp reads it from
// what the C library found when the process started, where it says, and
// cpu-builtin.cpp has the compiler's builtin ask the CPU.
bool cpu_has_avx2();
std::int32_t scan_with_sse2(const unsigned char* data, std::size_t& at, std::size_t end,
                            unsigned char* seen, std::int32_t most);
std::int32_t scan_with_avx2(const unsigned char* data, std::size_t& at, std::size_t end,
                            unsigned char* seen, std::int32_t most);
void shortest_paths_with_avx2(Distances& dist, int nodes);

} // namespace grpdist
