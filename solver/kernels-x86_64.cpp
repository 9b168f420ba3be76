#include "kernels.h"

#include <cstring>

#include <immintrin.h>

namespace grpdist {

namespace {

// Each pass takes 16 entries an instruction with SSE2, which every x86-64
// has, or 32 with AVX2 where the CPU has it. A row is relaxed only as far
// as the vectors that cover the used entries.

void with_sse2(std::uint8_t (*dist)[row_size], int nodes) {
    alignas(32) std::uint8_t through[row_size];
    const int vectors = (nodes + 15) / 16;
    for (int w = 0; w < nodes; ++w) {
        std::memcpy(through, dist[w], sizeof through);
        const auto* from = reinterpret_cast<const __m128i*>(through);
        for (int i = 0; i < nodes; ++i) {
            // A row with no way to w gains nothing through it; the matrix
            // stays symmetric, so the entry is read off w's own row.
            if (through[i] == INF) {
                continue;
            }
            const __m128i to_w = _mm_set1_epi8(static_cast<char>(through[i]));
            auto* row = reinterpret_cast<__m128i*>(dist[i]);
            for (int v = 0; v < vectors; ++v) {
                __m128i via = _mm_adds_epu8(to_w, _mm_load_si128(from + v));
                _mm_store_si128(row + v, _mm_min_epu8(_mm_load_si128(row + v), via));
            }
        }
    }
}

// The pivot's row stays in four registers, and every row is relaxed whole:
// four vectors cover the 128 entries.
__attribute__((target("avx2"))) void with_avx2(std::uint8_t (*dist)[row_size], int nodes) {
    static_assert(row_size == 4 * 32);
    for (int w = 0; w < nodes; ++w) {
        const auto* pivot = reinterpret_cast<const __m256i*>(dist[w]);
        const __m256i t0 = _mm256_load_si256(pivot);
        const __m256i t1 = _mm256_load_si256(pivot + 1);
        const __m256i t2 = _mm256_load_si256(pivot + 2);
        const __m256i t3 = _mm256_load_si256(pivot + 3);
        alignas(32) std::uint8_t to[row_size];
        _mm256_store_si256(reinterpret_cast<__m256i*>(to), t0);
        _mm256_store_si256(reinterpret_cast<__m256i*>(to) + 1, t1);
        _mm256_store_si256(reinterpret_cast<__m256i*>(to) + 2, t2);
        _mm256_store_si256(reinterpret_cast<__m256i*>(to) + 3, t3);
        for (int i = 0; i < nodes; ++i) {
            if (to[i] == INF) {
                continue;
            }
            const __m256i to_w = _mm256_set1_epi8(static_cast<char>(to[i]));
            auto* row = reinterpret_cast<__m256i*>(dist[i]);
            _mm256_store_si256(row,
                               _mm256_min_epu8(_mm256_load_si256(row), _mm256_adds_epu8(to_w, t0)));
            _mm256_store_si256(
                row + 1, _mm256_min_epu8(_mm256_load_si256(row + 1), _mm256_adds_epu8(to_w, t1)));
            _mm256_store_si256(
                row + 2, _mm256_min_epu8(_mm256_load_si256(row + 2), _mm256_adds_epu8(to_w, t2)));
            _mm256_store_si256(
                row + 3, _mm256_min_epu8(_mm256_load_si256(row + 3), _mm256_adds_epu8(to_w, t3)));
        }
    }
}

} // namespace

void shortest_paths(std::uint8_t (*dist)[row_size], int nodes) {
    if (__builtin_cpu_supports("avx2") != 0) {
        with_avx2(dist, nodes);
    } else {
        with_sse2(dist, nodes);
    }
}

std::int32_t scan_wide(const unsigned char* /*data*/, std::size_t& /*at*/, std::size_t /*end*/,
                       ElementSet& /*set*/, std::int32_t /*most*/) {
    return 0;
}

} // namespace grpdist
