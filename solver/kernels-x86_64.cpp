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
// pivot are found from its row at once, and only they are visited, unless
// most of them have one.
__attribute__((target("avx2,bmi,bmi2,popcnt"))) void with_avx2(std::uint8_t (*dist)[row_size],
                                                               int nodes) {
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
        std::array<std::uint64_t, 2> reach = {
            used_low & ~bits(_mm256_cmpeq_epi8(t0, inf), _mm256_cmpeq_epi8(t1, inf)),
            used_high & ~bits(_mm256_cmpeq_epi8(t2, inf), _mm256_cmpeq_epi8(t3, inf))};
        // Row w itself gains nothing: its way to w is 0.
        reach[static_cast<std::size_t>(w) / 64] &= ~(std::uint64_t{1} << (w % 64));
        auto relax = [&](std::size_t i) __attribute__((target("avx2"))) {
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
        };
        const auto reached = static_cast<int>(_mm_popcnt_u64(reach[0]) + _mm_popcnt_u64(reach[1]));
        if (4 * reached > 3 * nodes) {
            // Most rows reach w: visiting them all is cheaper than picking
            // them out, and a row that does not reach it stays as it is,
            // since INF plus anything saturates to INF.
            for (std::size_t i = 0; i < static_cast<std::size_t>(nodes); ++i) {
                relax(i);
            }
            continue;
        }
        for (std::size_t half = 0; half < 2; ++half) {
            for (std::uint64_t rows = reach[half]; rows != 0; rows = _blsr_u64(rows)) {
                relax(half * 64 + _tzcnt_u64(rows));
            }
        }
    }
}

// Windows of 64 bytes that hold only digits and separators (bytes 0 to 32
// but 26) are taken whole: two comparisons find the digits of all 64
// bytes, the bit masks give each value's first digit and the separator
// after its last, and a value of up to eight digits is converted at once.
// A window with anything else in it, or a value of more digits, is left to
// the caller. A window starts where a value or its separators start, never
// inside a value; near the end of the data it holds fewer than 64 bytes
// (the buffer has room for the loads), and a value that runs into its end
// is taken with the next window, or left.

// The bytes of x, k places later: those of the vector before it come in
// at the front.
template <int k> __attribute__((target("avx2"))) inline __m256i later(__m256i x, __m256i before) {
    return _mm256_alignr_epi8(x, _mm256_permute2x128_si256(before, x, 0x21), 16 - k);
}

// Ten and a hundred times each digit, modulo 256, for pshufb.
__attribute__((target("avx2"))) inline __m256i times(int factor) {
    alignas(32) std::array<std::uint8_t, 32> table{};
    for (int d = 0; d < 10; ++d) {
        table[static_cast<std::size_t>(d)] = table[static_cast<std::size_t>(d) + 16] =
            static_cast<std::uint8_t>(d * factor);
    }
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(table.data()));
}

__attribute__((target("avx2,bmi,bmi2,popcnt"))) std::int32_t
scan_with_avx2(const unsigned char* data, std::size_t& at, std::size_t end, unsigned char* seen,
               std::int32_t most) {
    const __m256i zero = _mm256_set1_epi8('0');
    const __m256i nine = _mm256_set1_epi8(9);
    const __m256i space = _mm256_set1_epi8(' ');
    const __m256i mark = _mm256_set1_epi8(26);
    const __m256i tens = times(10);
    const __m256i hundreds = times(100);
    const __m256i none = _mm256_setzero_si256();
    // The digits' values from values + 8 on, with room in front for a load
    // that ends at the first digit and behind for one that starts at the
    // last; and for each byte that is a value's last digit, the element of
    // that value's last three digits. (What lies outside the values is
    // never used.)
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init)
    alignas(32) unsigned char values[96];
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init)
    alignas(32) unsigned char elements[64];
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
        const __m256i first_is_digit =
            _mm256_cmpeq_epi8(_mm256_min_epu8(first_digits, nine), first_digits);
        const __m256i second_is_digit =
            _mm256_cmpeq_epi8(_mm256_min_epu8(second_digits, nine), second_digits);
        // A byte that is neither a digit nor a separator (0 to 32 but 26).
        const __m256i first_other = _mm256_andnot_si256(
            _mm256_or_si256(first_is_digit,
                            _mm256_andnot_si256(
                                _mm256_cmpeq_epi8(first_half, mark),
                                _mm256_cmpeq_epi8(_mm256_min_epu8(first_half, space), first_half))),
            _mm256_set1_epi8(-1));
        const __m256i second_other = _mm256_andnot_si256(
            _mm256_or_si256(
                second_is_digit,
                _mm256_andnot_si256(
                    _mm256_cmpeq_epi8(second_half, mark),
                    _mm256_cmpeq_epi8(_mm256_min_epu8(second_half, space), second_half))),
            _mm256_set1_epi8(-1));
        std::uint64_t digit = bits(first_is_digit, second_is_digit);
        const std::uint64_t other = valid & bits(first_other, second_other);
        const std::uint64_t usable =
            other != 0 ? _bzhi_u64(valid, static_cast<unsigned>(_tzcnt_u64(other))) : valid;
        digit &= usable;
        const std::uint64_t starts = digit & ~(digit << 1U);
        std::uint64_t ends = usable & ~digit & (digit << 1U);
        auto complete = static_cast<std::int32_t>(_mm_popcnt_u64(ends));
        // No more values than asked for: the last ends beyond them go.
        for (; complete > most - taken; --complete) {
            ends &= ~(std::uint64_t{1} << (63U - static_cast<unsigned>(__builtin_clzll(ends))));
        }

        // At every byte, as if it were a value's last digit: the element
        // of the value's last three digits (the digit, ten times the one
        // before it and a hundred times the one before that, if those are
        // digits of the same value). The bytes before the window are no
        // digits.
        const __m256i first_values = _mm256_and_si256(first_digits, first_is_digit);
        const __m256i second_values = _mm256_and_si256(second_digits, second_is_digit);
        const __m256i first_element = _mm256_add_epi8(
            _mm256_add_epi8(first_values, _mm256_shuffle_epi8(tens, later<1>(first_values, none))),
            _mm256_shuffle_epi8(hundreds, _mm256_and_si256(later<2>(first_values, none),
                                                           later<1>(first_is_digit, none))));
        const __m256i second_element = _mm256_add_epi8(
            _mm256_add_epi8(second_values,
                            _mm256_shuffle_epi8(tens, later<1>(second_values, first_values))),
            _mm256_shuffle_epi8(hundreds,
                                _mm256_and_si256(later<2>(second_values, first_values),
                                                 later<1>(second_is_digit, first_is_digit))));
        // A last digit with three digits before it ends a longer value.
        const std::uint64_t longer = (digit << 1U) & (digit << 2U) & (digit << 3U);
        _mm256_store_si256(reinterpret_cast<__m256i*>(elements), first_element);
        _mm256_store_si256(reinterpret_cast<__m256i*>(elements) + 1, second_element);

        // Values of four digits or more, in order, from their digits; one
        // of more than eight ends the window's use at its first digit.
        bool stopped = false;
        std::uint64_t stop = 0;
        std::uint64_t long_ends = ends & (longer << 1U);
        if (long_ends != 0) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(values + 8), first_digits);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(values + 40), second_digits);
        }
        for (; long_ends != 0; long_ends = _blsr_u64(long_ends)) {
            const std::uint64_t last = _tzcnt_u64(long_ends);
            const std::uint64_t first = 63U - static_cast<std::uint64_t>(__builtin_clzll(
                                                  _bzhi_u64(starts, static_cast<unsigned>(last))));
            const std::uint64_t size = last - first;
            if (size > 8) {
                ends = _bzhi_u64(ends, static_cast<unsigned>(first));
                stopped = true;
                stop = first;
                break;
            }
            std::uint64_t word = 0;
            std::memcpy(&word, values + 8 + first, sizeof word);
            seen[joined_digits(word, static_cast<unsigned>(size)) & 255U] = 1;
        }
        // The values of one to three digits, by their last digit.
        for (std::uint64_t short_ends = ends & ~(longer << 1U); short_ends != 0;
             short_ends = _blsr_u64(short_ends)) {
            seen[elements[_tzcnt_u64(short_ends) - 1]] = 1;
        }
        taken += static_cast<std::int32_t>(_mm_popcnt_u64(ends));
        if (stopped) {
            p += stop; // a value of more than eight digits
            break;
        }
        // The values not taken yet start after the last value taken.
        const std::uint64_t pending =
            ends == 0 ? starts
                      : starts & ~_bzhi_u64(~std::uint64_t{0},
                                            64U - static_cast<unsigned>(__builtin_clzll(ends)));
        if (other != 0) {
            // Up to the first value left, or to the byte that ended the
            // window's use.
            p += pending != 0 ? _tzcnt_u64(pending) : _tzcnt_u64(other);
            break;
        }
        if (pending == 0) {
            p += left >= 64 ? 64 : left;
        } else if (_tzcnt_u64(pending) == 0 && complete == 0) {
            break; // a value as long as the window, or one that the data's end cuts
        } else {
            p += _tzcnt_u64(pending);
        }
    }
    at = p;
    return taken;
}

// The same with SSE2, which every x86-64 has: four vectors of 16 bytes
// make a window, and the bit operations are the plain ones.

// The bytes of x, k places later: those of the vector before it come in
// at the front.
template <int k> inline __m128i later16(__m128i x, __m128i before) {
    return _mm_or_si128(_mm_slli_si128(x, k), _mm_srli_si128(before, 16 - k));
}

// The top bits of the bytes of four vectors, the first vector's lowest.
inline std::uint64_t bits4(__m128i a, __m128i b, __m128i c, __m128i d) {
    const auto part = [](__m128i v) {
        return static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(v)));
    };
    return part(a) | part(b) << 16U | part(c) << 32U | part(d) << 48U;
}

// The lowest n bits of x.
inline std::uint64_t low_bits(std::uint64_t x, std::uint64_t n) {
    return n >= 64 ? x : x & ((std::uint64_t{1} << n) - 1);
}

// Ten and a hundred times each byte of a digit's value (0 to 9), modulo
// 256. Shifts of 16-bit lanes serve for bytes: ten times 9 and the parts
// of a hundred times it that are kept stay inside their byte, and the
// masks take off what a shift carries into the next.
inline __m128i times10(__m128i v) {
    return _mm_add_epi8(_mm_slli_epi16(v, 3), _mm_slli_epi16(v, 1));
}

inline __m128i times100(__m128i v) {
    return _mm_add_epi8(
        _mm_slli_epi16(v, 2),
        _mm_add_epi8(_mm_and_si128(_mm_slli_epi16(v, 5), _mm_set1_epi8(static_cast<char>(0xE0))),
                     _mm_and_si128(_mm_slli_epi16(v, 6), _mm_set1_epi8(static_cast<char>(0xC0)))));
}

std::int32_t scan_with_sse2(const unsigned char* data, std::size_t& at, std::size_t end,
                            unsigned char* seen, std::int32_t most) {
    const __m128i zero = _mm_set1_epi8('0');
    const __m128i nine = _mm_set1_epi8(9);
    const __m128i space = _mm_set1_epi8(' ');
    const __m128i mark = _mm_set1_epi8(26);
    const __m128i ones = _mm_set1_epi8(-1);
    // As for AVX2 above.
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init)
    alignas(16) unsigned char values[96];
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init)
    alignas(16) unsigned char elements[64];
    std::size_t p = at;
    std::int32_t taken = 0;
    while (taken < most && p < end) {
        const std::size_t left = end - p;
        const std::uint64_t valid = low_bits(~std::uint64_t{0}, left);
        __m128i digits[4];
        __m128i is_digit[4];
        __m128i other_bytes[4];
        __m128i previous_values = _mm_setzero_si128();
        __m128i previous_is_digit = _mm_setzero_si128();
        for (std::size_t q = 0; q < 4; ++q) {
            const __m128i bytes =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + p + 16 * q));
            digits[q] = _mm_sub_epi8(bytes, zero);
            is_digit[q] = _mm_cmpeq_epi8(_mm_min_epu8(digits[q], nine), digits[q]);
            other_bytes[q] = _mm_andnot_si128(
                _mm_or_si128(is_digit[q],
                             _mm_andnot_si128(_mm_cmpeq_epi8(bytes, mark),
                                              _mm_cmpeq_epi8(_mm_min_epu8(bytes, space), bytes))),
                ones);
            const __m128i value = _mm_and_si128(digits[q], is_digit[q]);
            const __m128i element =
                _mm_add_epi8(_mm_add_epi8(value, times10(later16<1>(value, previous_values))),
                             times100(_mm_and_si128(later16<2>(value, previous_values),
                                                    later16<1>(is_digit[q], previous_is_digit))));
            previous_values = value;
            previous_is_digit = is_digit[q];
            _mm_store_si128(reinterpret_cast<__m128i*>(elements) + q, element);
        }
        std::uint64_t digit = bits4(is_digit[0], is_digit[1], is_digit[2], is_digit[3]);
        const std::uint64_t other =
            valid & bits4(other_bytes[0], other_bytes[1], other_bytes[2], other_bytes[3]);
        const std::uint64_t usable =
            other != 0 ? low_bits(valid, static_cast<std::uint64_t>(__builtin_ctzll(other)))
                       : valid;
        digit &= usable;
        const std::uint64_t starts = digit & ~(digit << 1U);
        std::uint64_t ends = usable & ~digit & (digit << 1U);
        // No more values than asked for: the ends beyond them go.
        if (most - taken < 64) {
            std::uint64_t kept = 0;
            for (std::int32_t c = 0; c < most - taken && ends != 0; ++c) {
                kept |= ends & (0U - ends);
                ends &= ends - 1;
            }
            ends = kept;
        }
        const std::uint64_t longer = (digit << 1U) & (digit << 2U) & (digit << 3U);
        bool stopped = false;
        std::uint64_t stop = 0;
        std::uint64_t long_ends = ends & (longer << 1U);
        if (long_ends != 0) {
            for (std::size_t q = 0; q < 4; ++q) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(values + 8 + 16 * q), digits[q]);
            }
        }
        for (; long_ends != 0; long_ends &= long_ends - 1) {
            const auto last = static_cast<std::uint64_t>(__builtin_ctzll(long_ends));
            const auto first =
                static_cast<std::uint64_t>(63 - __builtin_clzll(low_bits(starts, last)));
            const std::uint64_t size = last - first;
            if (size > 8) {
                ends = low_bits(ends, first);
                stopped = true;
                stop = first;
                break;
            }
            std::uint64_t word = 0;
            std::memcpy(&word, values + 8 + first, sizeof word);
            seen[joined_digits(word, static_cast<unsigned>(size)) & 255U] = 1;
            ++taken;
        }
        for (std::uint64_t short_ends = ends & ~(longer << 1U); short_ends != 0;
             short_ends &= short_ends - 1) {
            seen[elements[__builtin_ctzll(short_ends) - 1]] = 1;
            ++taken;
        }
        if (stopped) {
            p += stop;
            break;
        }
        const std::uint64_t pending =
            ends == 0 ? starts
                      : starts & ~low_bits(~std::uint64_t{0},
                                           static_cast<std::uint64_t>(64 - __builtin_clzll(ends)));
        if (other != 0) {
            p += pending != 0 ? static_cast<std::size_t>(__builtin_ctzll(pending))
                              : static_cast<std::size_t>(__builtin_ctzll(other));
            break;
        }
        if (pending == 0) {
            p += left >= 64 ? 64 : left;
        } else if (__builtin_ctzll(pending) == 0 && ends == 0) {
            break;
        } else {
            p += static_cast<std::size_t>(__builtin_ctzll(pending));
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

// A set is one vector: an overlap is one test.
__attribute__((target("avx2,bmi"))) void
overlaps_with_avx2(const ElementSet* sets, std::uint8_t (*dist)[row_size], int i,
                   const std::array<std::uint64_t, 2>& others) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sets[i].data()));
    const auto column = static_cast<std::size_t>(i);
    for (std::size_t half = 0; half < 2; ++half) {
        for (std::uint64_t bits = others[half]; bits != 0; bits = _blsr_u64(bits)) {
            const std::size_t j = half * 64 + _tzcnt_u64(bits);
            const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sets[j].data()));
            dist[column][j] = dist[j][column] = _mm256_testz_si256(x, y) != 0 ? INF : 1;
        }
    }
}

// Whether the CPU has AVX2 and the bit instructions that came with it; the
// wide versions need them all.
bool wide() {
#ifdef GRPDIST_SSE2_ONLY
    return false; // a build for measuring the SSE2 path on a machine with AVX2
#endif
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
    return wide() ? scan_with_avx2(data, at, end, seen, most)
                  : scan_with_sse2(data, at, end, seen, most);
}

void join_seen(unsigned char* seen, ElementSet& set) {
    if (wide()) {
        join_with_avx2(seen, set);
        return;
    }
    for (std::size_t e = 0; e < 256; ++e) {
        set[e / 64] |= static_cast<std::uint64_t>(seen[e]) << (e % 64);
        seen[e] = 0;
    }
}

bool join_wide(const ElementSet* sets, std::uint8_t (*dist)[row_size], int i,
               const std::array<std::uint64_t, 2>& others) {
    if (!wide()) {
        return false;
    }
    overlaps_with_avx2(sets, dist, i, others);
    return true;
}

} // namespace grpdist
