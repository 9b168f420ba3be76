// The parts of grpdist whose cost grows fastest with the input, kept apart
// so that each CPU gets the version that suits it: kernels-x86_64.cpp with
// SSE2 and AVX2, kernels-generic.cpp in plain C++ for every other.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace grpdist {

// A set of elements 0 to 255: element e is bit e mod 64 of word e div 64,
// so that an overlap test takes four operations.
using ElementSet = std::array<std::uint64_t, 4>;

inline void add(ElementSet& set, std::uint32_t value) {
    const std::uint32_t e = value & 255U; // the low 8 bits, so -1 is 255
    set[e / 64U] |= std::uint64_t{1} << (e % 64U);
}

// The value of the first `size` (1 to 8) bytes of `digits`, each a digit's
// value 0 to 9, the first (the most significant) in the lowest byte. The
// digits move to the top of the word, zeros in front (none for 8), and are
// joined in pairs, fours and eights; eight digits cannot overflow.
inline std::uint64_t joined_digits(std::uint64_t digits, unsigned size) {
    std::uint64_t v = digits << ((0U - 8U * size) & 63U);
    v = v * 10U + (v >> 8U);
    return ((v & 0x000000FF000000FFU) * (100U + (1000000ULL << 32U)) +
            ((v >> 16U) & 0x000000FF000000FFU) * (1U + (10000ULL << 32U))) >>
           32U;
}

// Each row of the matrix has this many entries, the first `nodes` of them
// used; the rest are padding that vector code may read and write freely.
constexpr int row_size = 128;

// A set of nodes, or of the entries of a row: bit n % 64 of word n / 64
// for node n.
using NodeSet = std::array<std::uint64_t, 2>;
static_assert(row_size <= 128);

// Nodes 0 to n - 1.
constexpr NodeSet nodes_below(int n) {
    constexpr auto ones = [](int k) {
        return k <= 0 ? 0 : k >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << k) - 1;
    };
    return {ones(n), ones(n - 64)};
}

// Distances are bytes, with INF (255) for "not connected". A finite
// distance is at most 101 (a path through every node), so the sum of two
// entries is at most 202 when both are finite and, added with saturation,
// stays INF when one is not: every distance comes out as in wider integers.
constexpr std::uint8_t INF = 255;

// Floyd-Warshall, in place, over nodes 0 to nodes - 1 of the symmetric
// matrix `dist`: for every intermediate node w, every pair i, j gets
// min(dist[i][j], dist[i][w] + dist[w][j]), the sum saturating at INF.
void shortest_paths(std::uint8_t (*dist)[row_size], int nodes);

// For node i and every node j in `others`,
// sets dist[i][j] and dist[j][i] to 1 where their sets overlap, else to
// INF, with wide instructions; returns false, doing nothing, where the CPU
// has none for it.
bool join_wide(const ElementSet* sets, std::uint8_t (*dist)[row_size], int i,
               const NodeSet& others);

// Input bytes that a wide scan may read beyond the end of the data; the
// buffer that holds them must have this many more.
constexpr std::size_t scan_reach = 64;

// Takes up to `most` element values from data[at] onwards, as long as each
// is a run of separators (bytes 0 to 32 but 26) and then one to eight
// decimal digits, ended by a byte 0 to 32 that lies before `end`. Such a
// value is exactly what the full reader would make of it. Each value's
// element e is marked by setting seen[e] to 1; join_seen puts the marks
// into a set. Leaves `at` after the last value taken and returns how many
// it took, perhaps 0: whatever it leaves is for the full reader. Where the
// CPU has no wide instructions for it, it takes nothing and returns -1.
std::int32_t scan_wide(const unsigned char* data, std::size_t& at, std::size_t end,
                       unsigned char* seen, std::int32_t most);

// Adds the elements marked in seen (256 bytes, aligned to 32) to `set`,
// and clears the marks.
void join_seen(unsigned char* seen, ElementSet& set);

} // namespace grpdist
