// grpdist's kernel tables on x86-64: the plain program's, the SSE2 scan,
// which every x86-64 has (four vectors of 16 bytes make a window), and the
// AVX2 forms (kernels-avx2.cpp) where the CPU has them.
#include "kernels.h"
#include "scan-64-bytes.h"

#include <emmintrin.h>

namespace grpdist {

namespace {

struct Sse2 {
    using V = __m128i;
    static constexpr unsigned width = 16;
    static V zero() { return _mm_setzero_si128(); }
    static V all() { return _mm_set1_epi8(-1); }
    static V set(int byte) { return _mm_set1_epi8(static_cast<char>(byte)); }
    static V load(const unsigned char* p) { return _mm_loadu_si128(reinterpret_cast<const V*>(p)); }
    static void store(unsigned char* p, V v) { _mm_storeu_si128(reinterpret_cast<V*>(p), v); }
    static V add(V x, V y) { return _mm_add_epi8(x, y); }
    static V sub(V x, V y) { return _mm_sub_epi8(x, y); }
    static V min(V x, V y) { return _mm_min_epu8(x, y); }
    static V equal(V x, V y) { return _mm_cmpeq_epi8(x, y); }
    static V both(V x, V y) { return _mm_and_si128(x, y); }
    static V either(V x, V y) { return _mm_or_si128(x, y); }
    static V but(V x, V y) { return _mm_andnot_si128(y, x); }
    // Shifts of 16-bit lanes serve for bytes: ten times 9 and the parts of
    // a hundred times it that are kept stay inside their byte, and the
    // masks take off what a shift carries into the next.
    static V times10(V v) { return _mm_add_epi8(_mm_slli_epi16(v, 3), _mm_slli_epi16(v, 1)); }
    static V times100(V v) {
        return _mm_add_epi8(_mm_slli_epi16(v, 2),
                            _mm_add_epi8(_mm_and_si128(_mm_slli_epi16(v, 5), set(0xE0)),
                                         _mm_and_si128(_mm_slli_epi16(v, 6), set(0xC0))));
    }
    template <int k> static V later(V x, V before) {
        return _mm_or_si128(_mm_slli_si128(x, k), _mm_srli_si128(before, 16 - k));
    }
    static std::uint64_t top_bits(V v) { return static_cast<std::uint16_t>(_mm_movemask_epi8(v)); }
    static std::uint64_t keep(std::uint64_t x, std::int32_t n) {
        std::uint64_t kept = 0;
        for (std::int32_t c = 0; c < n && x != 0; ++c) {
            kept |= x & (0U - x);
            x &= x - 1;
        }
        return kept;
    }
};

constexpr Kernels tables[] = {
    plain_kernels,
    Kernels{"sse2", scan_with_sse2, plain_shortest_paths},
    Kernels{"avx2", scan_with_avx2, shortest_paths_with_avx2},
};

} // namespace

std::int32_t scan_with_sse2(const unsigned char* data, std::size_t& at, std::size_t end,
                            unsigned char* seen, std::int32_t most) {
    return scan64::Scanner<Sse2>::run(data, at, end, seen, most);
}

std::span<const Kernels> kernel_tables() {
    return {tables, cpu_has_avx2() ? 3U : 2U};
}

const Kernels& fastest_kernels() {
    return cpu_has_avx2() ? tables[2] : tables[1];
}

} // namespace grpdist
