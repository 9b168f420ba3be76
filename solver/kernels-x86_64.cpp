#include "kernels.h"

#include <array>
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

// The top bits of the bytes of two vectors, the first vector's lowest.
__attribute__((target("avx2"))) inline std::uint64_t bits(__m256i low, __m256i high) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(low)) |
           static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(high)))
               << 32U;
}

// The pivot's row stays in four registers, and every row is relaxed whole:
// four vectors cover the 128 entries. The rows that have a way to the
// pivot are found from its row at once, and only they are visited.
__attribute__((target("avx2,bmi,bmi2"))) void with_avx2(std::uint8_t (*dist)[row_size], int nodes) {
    static_assert(row_size == 4 * 32);
    const __m256i inf = _mm256_set1_epi8(static_cast<char>(INF));
    const std::uint64_t used_high =
        nodes > 64 ? _bzhi_u64(~std::uint64_t{0}, static_cast<unsigned>(nodes - 64)) : 0;
    const std::uint64_t used_low = nodes >= 64
                                       ? ~std::uint64_t{0}
                                       : _bzhi_u64(~std::uint64_t{0}, static_cast<unsigned>(nodes));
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
        // The matrix stays symmetric, so row i's way to w is entry i of w's.
        const std::array<std::uint64_t, 2> reach = {
            used_low & ~bits(_mm256_cmpeq_epi8(t0, inf), _mm256_cmpeq_epi8(t1, inf)),
            used_high & ~bits(_mm256_cmpeq_epi8(t2, inf), _mm256_cmpeq_epi8(t3, inf))};
        for (std::size_t half = 0; half < 2; ++half) {
            for (std::uint64_t rows = reach[half]; rows != 0; rows = _blsr_u64(rows)) {
                const std::size_t i = half * 64 + _tzcnt_u64(rows);
                const __m256i to_w = _mm256_set1_epi8(static_cast<char>(to[i]));
                auto* row = reinterpret_cast<__m256i*>(dist[i]);
                _mm256_store_si256(
                    row, _mm256_min_epu8(_mm256_load_si256(row), _mm256_adds_epu8(to_w, t0)));
                _mm256_store_si256(row + 1, _mm256_min_epu8(_mm256_load_si256(row + 1),
                                                            _mm256_adds_epu8(to_w, t1)));
                _mm256_store_si256(row + 2, _mm256_min_epu8(_mm256_load_si256(row + 2),
                                                            _mm256_adds_epu8(to_w, t2)));
                _mm256_store_si256(row + 3, _mm256_min_epu8(_mm256_load_si256(row + 3),
                                                            _mm256_adds_epu8(to_w, t3)));
            }
        }
    }
}

// The element (value mod 256) of a value of one to three digits, by the
// digits packed four bits each, as pext takes them out of the bytes.
constexpr std::array<std::uint8_t, 4096> short_values = [] {
    std::array<std::uint8_t, 4096> table{};
    for (unsigned i = 0; i < table.size(); ++i) {
        table[i] = static_cast<std::uint8_t>((i >> 8U) * 100U + (i >> 4U & 15U) * 10U + (i & 15U));
    }
    return table;
}();

// The digits of a value of `size` bytes whose last digit is the lowest byte
// of a 32-bit word, for pext, by size.
constexpr std::array<std::uint32_t, 4> short_digits = {0, 0x0FU, 0x0F0FU, 0x0F0F0FU};

// Windows of 64 bytes that hold only digits and separators (bytes 0 to 32
// but 26) are taken whole: two comparisons find the digits of all 64
// bytes, the bit masks give each value's first digit and the separator
// after its last, and a value of up to eight digits is converted at once.
// A window with anything else in it, or a value of more digits, is left to
// the caller. A window starts where a value or its separators start, never
// inside a value; near the end of the data it holds fewer than 64 bytes
// (the buffer has room for the loads), and a value that runs into its end
// is taken with the next window, or left.

__attribute__((target("avx2,bmi,bmi2,popcnt"))) std::int32_t
scan_with_avx2(const unsigned char* data, std::size_t& at, std::size_t end, unsigned char* seen,
               std::int32_t most) {
    const __m256i zero = _mm256_set1_epi8('0');
    const __m256i nine = _mm256_set1_epi8(9);
    const __m256i space = _mm256_set1_epi8(' ');
    const __m256i mark = _mm256_set1_epi8(26);
    // The digits' values from values + 8 on, with room in front for a load
    // that ends at the first digit and behind for one that starts at the
    // last.
    // (What lies outside the values is never used.)
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init)
    alignas(32) unsigned char values[96];
    std::size_t p = at;
    std::int32_t taken = 0;
    while (taken < most && p < end) {
        const std::size_t left = end - p;
        const std::uint64_t valid = left >= 64
                                        ? ~std::uint64_t{0}
                                        : _bzhi_u64(~std::uint64_t{0}, static_cast<unsigned>(left));
        const __m256i first_half = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + p));
        const __m256i second_half =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + p + 32));
        const __m256i first_digits = _mm256_sub_epi8(first_half, zero);
        const __m256i second_digits = _mm256_sub_epi8(second_half, zero);
        const std::uint64_t marks =
            bits(_mm256_cmpeq_epi8(first_half, mark), _mm256_cmpeq_epi8(second_half, mark));
        const std::uint64_t separator =
            ~marks & bits(_mm256_cmpeq_epi8(_mm256_min_epu8(first_half, space), first_half),
                          _mm256_cmpeq_epi8(_mm256_min_epu8(second_half, space), second_half));
        std::uint64_t digit =
            bits(_mm256_cmpeq_epi8(_mm256_min_epu8(first_digits, nine), first_digits),
                 _mm256_cmpeq_epi8(_mm256_min_epu8(second_digits, nine), second_digits));
        // Only the bytes before the first that is neither count; the
        // full reader takes it from there.
        const std::uint64_t other = valid & ~(digit | separator);
        const std::uint64_t usable =
            other != 0 ? _bzhi_u64(valid, static_cast<unsigned>(_tzcnt_u64(other))) : valid;
        digit &= usable;
        std::uint64_t starts = digit & ~(digit << 1U);
        std::uint64_t ends = usable & ~digit & (digit << 1U);
        auto complete = static_cast<std::int32_t>(_mm_popcnt_u64(ends));
        // No more values than asked for: the last ends beyond them go.
        for (; complete > most - taken; --complete) {
            ends &= ~(std::uint64_t{1} << (63U - static_cast<unsigned>(__builtin_clzll(ends))));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(values + 8), first_digits);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(values + 40), second_digits);
        for (; ends != 0; starts = _blsr_u64(starts), ends = _blsr_u64(ends)) {
            const std::uint64_t first = _tzcnt_u64(starts);
            const std::uint64_t last = _tzcnt_u64(ends);
            const std::uint64_t size = last - first;
            if (size <= 3) {
                // The four bytes that end with the value's last digit, the
                // last one lowest.
                std::uint32_t word = 0;
                std::memcpy(&word, values + 8 + last - 4, sizeof word);
                seen[short_values[_pext_u32(__builtin_bswap32(word), short_digits[size])]] = 1;
            } else if (size <= 8) {
                // The value's digits to the top of a word, zeros in front
                // (none for 8), then joined in pairs, fours and eights.
                std::uint64_t v = 0;
                std::memcpy(&v, values + 8 + first, sizeof v);
                v <<= (0U - 8U * size) & 63U;
                v = v * 10U + (v >> 8U);
                v = ((v & 0x000000FF000000FFU) * (100U + (1000000ULL << 32U)) +
                     ((v >> 16U) & 0x000000FF000000FFU) * (1U + (10000ULL << 32U))) >>
                    32U;
                seen[v & 255U] = 1;
            } else {
                break;
            }
        }
        taken += complete - static_cast<std::int32_t>(_mm_popcnt_u64(ends));
        if (ends != 0) {
            p += _tzcnt_u64(starts); // a value of more than eight digits
            break;
        }
        if (other != 0) {
            // Up to the first value left, or to the byte that ended the
            // window's use.
            p += starts != 0 ? _tzcnt_u64(starts) : _tzcnt_u64(other);
            break;
        }
        if (starts == 0) {
            p += left >= 64 ? 64 : left;
        } else if (_tzcnt_u64(starts) == 0 && complete == 0) {
            break; // a value as long as the window, or one that the data's end cuts
        } else {
            p += _tzcnt_u64(starts);
        }
    }
    at = p;
    return taken;
}

__attribute__((target("avx2"))) void join_with_avx2(unsigned char* seen, ElementSet& set) {
    // Byte e of seen is bit e of the set: 32 bytes make half a word.
    auto* flags = reinterpret_cast<__m256i*>(seen);
    for (std::size_t chunk = 0; chunk < 8; ++chunk) {
        const auto none = static_cast<std::uint32_t>(_mm256_movemask_epi8(
            _mm256_cmpeq_epi8(_mm256_load_si256(flags + chunk), _mm256_setzero_si256())));
        set[chunk / 2] |= static_cast<std::uint64_t>(~none) << (32U * (chunk % 2));
        _mm256_store_si256(flags + chunk, _mm256_setzero_si256());
    }
}

// Whether the CPU has AVX2 and the bit instructions that came with it; the
// wide versions need them all.
bool wide() {
    return __builtin_cpu_supports("avx2") != 0 && __builtin_cpu_supports("bmi") != 0 &&
           __builtin_cpu_supports("bmi2") != 0 && __builtin_cpu_supports("popcnt") != 0;
}

} // namespace

void shortest_paths(std::uint8_t (*dist)[row_size], int nodes) {
    if (wide()) {
        with_avx2(dist, nodes);
    } else {
        with_sse2(dist, nodes);
    }
}

std::int32_t scan_wide(const unsigned char* data, std::size_t& at, std::size_t end,
                       unsigned char* seen, std::int32_t most) {
    return wide() ? scan_with_avx2(data, at, end, seen, most) : -1;
}

void join_seen(unsigned char* seen, ElementSet& set) {
    join_with_avx2(seen, set);
}

} // namespace grpdist
