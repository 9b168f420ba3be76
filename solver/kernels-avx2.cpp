// grpdist's kernels for AVX2 and the bit instructions that came with it:
// the scan of group values, whose windows are two vectors of 32 bytes, and
// the shortest-path pass, the plain loop compiled for these instructions.
// This file alone is compiled for them, and only CPUs that have them run
// it.
#include "kernels.h"
#include "scan-64-bytes.h"

#include <immintrin.h>

namespace grpdist {

namespace {

struct Avx2 {
    using V = __m256i;
    static constexpr unsigned width = 32;
    static V zero() { return _mm256_setzero_si256(); }
    static V all() { return _mm256_set1_epi8(-1); }
    static V set(int byte) { return _mm256_set1_epi8(static_cast<char>(byte)); }
    static V load(const unsigned char* p) {
        return _mm256_loadu_si256(reinterpret_cast<const V*>(p));
    }
    static void store(unsigned char* p, V v) { _mm256_storeu_si256(reinterpret_cast<V*>(p), v); }
    static V add(V x, V y) { return _mm256_add_epi8(x, y); }
    static V sub(V x, V y) { return _mm256_sub_epi8(x, y); }
    static V min(V x, V y) { return _mm256_min_epu8(x, y); }
    static V equal(V x, V y) { return _mm256_cmpeq_epi8(x, y); }
    static V both(V x, V y) { return _mm256_and_si256(x, y); }
    static V either(V x, V y) { return _mm256_or_si256(x, y); }
    static V but(V x, V y) { return _mm256_andnot_si256(y, x); }
    // A table of the ten products in each lane, looked up by the digit.
    static V times10(V v) {
        return _mm256_shuffle_epi8(_mm256_setr_epi8(0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 0, 0, 0,
                                                    0, 0, 0, 0, 10, 20, 30, 40, 50, 60, 70, 80, 90,
                                                    0, 0, 0, 0, 0, 0),
                                   v);
    }
    static V times100(V v) {
        // 100 d modulo 256 for d = 0 to 9, as signed bytes.
        return _mm256_shuffle_epi8(_mm256_setr_epi8(0, 100, -56, 44, -112, -12, 88, -68, 32, -124,
                                                    0, 0, 0, 0, 0, 0, 0, 100, -56, 44, -112, -12,
                                                    88, -68, 32, -124, 0, 0, 0, 0, 0, 0),
                                   v);
    }
    template <int k> static V later(V x, V before) {
        return _mm256_alignr_epi8(x, _mm256_permute2x128_si256(before, x, 0x21), 16 - k);
    }
    static std::uint64_t top_bits(V v) {
        return static_cast<std::uint32_t>(_mm256_movemask_epi8(v));
    }
    // Depositing bit n - 1 into the bits set in x finds the last of them
    // that is kept.
    static std::uint64_t keep(std::uint64_t x, std::int32_t n) {
        const std::uint64_t last = _pdep_u64(std::uint64_t{1} << (n - 1), x);
        return last != 0 ? x & ((last << 1U) - 1) : x;
    }
};

} // namespace

std::int32_t scan_with_avx2(const unsigned char* data, std::size_t& at, std::size_t end,
                            unsigned char* seen, std::int32_t most) {
    return scan64::Scanner<Avx2>::run(data, at, end, seen, most);
}

void shortest_paths_with_avx2(Distances& dist, int nodes) {
    floyd_warshall<Avx2>(dist, nodes);
}

} // namespace grpdist
