#include "kernels.h"

#include <array>
#include <cstring>

#include <immintrin.h>

namespace grpdist {

namespace {

// Each pass takes 16 entries an instruction with SSE2, which every x86-64
// has, or 32 with AVX2 where the CPU has it.

// Only the rows with a way to the pivot are visited (the matrix stays
// symmetric, so row i's way to w is entry i of w's row). The pivot's row
// stays in registers, as many vectors of it as cover the used entries,
// and every row is relaxed that far.
template <std::size_t vectors> void with_sse2(std::uint8_t (*dist)[row_size], int nodes) {
    static_assert(vectors * 16 <= row_size);
    const __m128i inf = _mm_set1_epi8(static_cast<char>(INF));
    const NodeSet used = nodes_below(nodes);
    for (int w = 0; w < nodes; ++w) {
        const std::uint8_t* pivot = dist[w];
        __m128i t[vectors];
        NodeSet reach{};
        for (std::size_t v = 0; v < vectors; ++v) {
            t[v] = _mm_load_si128(reinterpret_cast<const __m128i*>(pivot + 16 * v));
            const auto finite =
                static_cast<std::uint16_t>(~_mm_movemask_epi8(_mm_cmpeq_epi8(t[v], inf)));
            reach[v / 4] |= std::uint64_t{finite} << (16U * (v % 4));
        }
        reach[0] &= used[0];
        reach[1] &= used[1];
        reach[static_cast<std::size_t>(w) / 64] &= ~(std::uint64_t{1} << (w % 64));
        for (std::size_t half = 0; half < 2; ++half) {
            for (std::uint64_t rows = reach[half]; rows != 0; rows &= rows - 1) {
                const std::size_t i = half * 64 + static_cast<std::size_t>(__builtin_ctzll(rows));
                const __m128i to_w = _mm_set1_epi8(static_cast<char>(pivot[i]));
                std::uint8_t* row = dist[i];
                for (std::size_t v = 0; v < vectors; ++v) {
                    auto* entries = reinterpret_cast<__m128i*>(row + 16 * v);
                    _mm_store_si128(
                        entries, _mm_min_epu8(_mm_adds_epu8(to_w, t[v]), _mm_load_si128(entries)));
                }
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
    const NodeSet used = nodes_below(nodes);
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
        NodeSet reach = {used[0] & ~bits(_mm256_cmpeq_epi8(t0, inf), _mm256_cmpeq_epi8(t1, inf)),
                         used[1] & ~bits(_mm256_cmpeq_epi8(t2, inf), _mm256_cmpeq_epi8(t3, inf))};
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

// The group values are scanned in windows of 64 bytes that lie end to
// end from where the scan starts. Vector code finds, for all 64 bytes at
// once, which are digits, which are neither digits nor separators (bytes
// 0 to 32 but 26), and the element that a value of up to three digits
// ending at each byte would have; the plain code below takes the values
// from those bits. What a window leaves open (the digits at its end and
// its last vector) carries into the next, so a value may lie across two.
// The buffer has room for the loads past the end of the data.

// The lowest n bits of x.
inline std::uint64_t low_bits(std::uint64_t x, std::uint64_t n) {
    return n >= 64 ? x : x & ((std::uint64_t{1} << n) - 1);
}

// The digit bits of a window, k places on (k is 1 to 63): those of the
// window before come in at the bottom.
inline std::uint64_t after(std::uint64_t digits, std::uint64_t before, unsigned k) {
    return digits << k | before >> (64U - k);
}

// The lowest n of the bits set in x, or all of them if it has fewer.
inline std::uint64_t lowest(std::uint64_t x, std::int32_t n) {
    std::uint64_t kept = 0;
    for (std::int32_t c = 0; c < n && x != 0; ++c) {
        kept |= x & (0U - x);
        x &= x - 1;
    }
    return kept;
}

// What a scan knows of the windows so far, and the part of its work that
// needs no vectors.
struct Windows {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init): elements, see below
    Windows(const unsigned char* bytes, std::size_t stop, unsigned char* marks, std::int32_t count,
            std::size_t from)
        : data(bytes), end(stop), seen(marks), wanted(count), p(from) {}

    const unsigned char* data;
    std::size_t end;
    unsigned char* seen;
    std::int32_t wanted;      // how many values are still to be taken
    std::size_t p;            // where the window starts, and in the end where the scan stopped
    std::uint64_t before = 0; // the digit bits of the window before
    std::size_t open = 0;     // where a value that runs into the window started
    // elements[j]: as if byte j - 1 were a value's last digit, the element
    // of the value's last three digits, so that the separator after a
    // value finds it; elements[0] stands for the last byte of the window
    // before. The vector code fills bytes 1 to 64, and nothing reads a
    // byte before it has.
    alignas(32) unsigned char elements[96];

    // Takes the values that the window ends, given its digit bits and the
    // bits of its bytes that are neither digits nor separators, and moves
    // on to the next window; returns false where the scan ends. It is
    // compiled into each scan with that scan's instructions, and `keep`
    // does the job of lowest() with them.
    template <typename Keep>
    [[gnu::always_inline]] bool take(std::uint64_t digit, std::uint64_t other, Keep keep);

    // Where the value that ends at byte b of the window, or holds byte
    // b - 1, started; `starts` are the first digits in the window.
    [[nodiscard]] std::size_t start_before(std::uint64_t starts, std::uint64_t b) const {
        const std::uint64_t earlier = low_bits(starts, b);
        return earlier != 0 ? p + 63U - static_cast<std::uint64_t>(__builtin_clzll(earlier)) : open;
    }

    // The marks are bytes, which may alias anything: the loop keeps what
    // it needs in locals, so the compiler need not reload them.
    void mark(std::uint64_t ends) {
        unsigned char* const marks = seen;
        const unsigned char* const of = elements;
        std::int32_t count = 0;
        for (; ends != 0; ends &= ends - 1) {
            marks[of[__builtin_ctzll(ends)]] = 1;
            ++count;
        }
        wanted -= count;
    }
};

template <typename Keep>
inline bool Windows::take(std::uint64_t digit, std::uint64_t other, Keep keep) {
    // The window's use ends at the first byte that is no digit or
    // separator, or at the end of the data: b is 64 where neither is in it.
    const std::size_t left = end - p;
    other = low_bits(other, left);
    const std::uint64_t b = other != 0  ? static_cast<std::uint64_t>(__builtin_ctzll(other))
                            : left < 64 ? left
                                        : 64;
    digit = low_bits(digit, b);
    const std::uint64_t starts = digit & ~after(digit, before, 1);
    std::uint64_t ends = low_bits(~digit & after(digit, before, 1), b);
    // No more values than asked for: the ends beyond them go. (A window
    // ends at most 32 values, as each end follows a digit.)
    if (wanted < 32) {
        ends = keep(ends, wanted);
    }
    // Values of four to eight digits, in order, from the data; one of more
    // than eight ends the scan at its first digit, for the full reader.
    std::uint64_t long_ends =
        ends & after(digit, before, 2) & after(digit, before, 3) & after(digit, before, 4);
    const std::uint64_t short_ends = ends & ~long_ends;
    for (; long_ends != 0; long_ends &= long_ends - 1) {
        const auto last = static_cast<std::uint64_t>(__builtin_ctzll(long_ends));
        const std::size_t first = start_before(starts, last);
        const std::size_t size = p + last - first;
        if (size > 8) {
            mark(low_bits(short_ends, last));
            p = first;
            return false;
        }
        std::uint64_t word = 0;
        std::memcpy(&word, data + first, sizeof word);
        seen[joined_digits(word ^ 0x3030303030303030U, static_cast<unsigned>(size)) & 255U] = 1;
        --wanted;
    }
    mark(short_ends);
    if (wanted == 0) {
        p += 63U - static_cast<std::uint64_t>(__builtin_clzll(ends)); // the last one's separator
        return false;
    }
    if (b < 64) {
        // A value that b cuts is left whole.
        const bool cut = ((b == 0 ? before >> 63U : digit >> (b - 1)) & 1U) != 0;
        p = cut ? start_before(starts, b) : p + b;
        return false;
    }
    if (digit >> 63U != 0) {
        open = start_before(starts, 64);
    }
    before = digit;
    // The vector code has stored byte 64, which the analyzer cannot see.
    elements[0] = elements[64]; // NOLINT(clang-analyzer-core.uninitialized.Assign)
    p += 64;
    if (p >= end) {
        p = before >> 63U != 0 ? open : end;
        return false;
    }
    return true;
}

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

// Two vectors of 32 bytes make a window.
__attribute__((target("avx2,bmi,bmi2,popcnt"))) std::int32_t
scan_with_avx2(const unsigned char* data, std::size_t& at, std::size_t end, unsigned char* seen,
               std::int32_t most) {
    Windows w{data, end, seen, most, at};
    const __m256i zero = _mm256_set1_epi8('0');
    const __m256i nine = _mm256_set1_epi8(9);
    const __m256i space = _mm256_set1_epi8(' ');
    const __m256i mark = _mm256_set1_epi8(26);
    const __m256i ones = _mm256_set1_epi8(-1);
    const __m256i tens = times(10);
    const __m256i hundreds = times(100);
    __m256i previous_values = _mm256_setzero_si256();
    __m256i previous_is_digit = _mm256_setzero_si256();
    for (;;) {
        std::uint64_t digit = 0;
        std::uint64_t other = 0;
        for (std::size_t half = 0; half < 2; ++half) {
            const __m256i bytes =
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w.data + w.p + 32 * half));
            const __m256i digits = _mm256_sub_epi8(bytes, zero);
            const __m256i is_digit = _mm256_cmpeq_epi8(_mm256_min_epu8(digits, nine), digits);
            const __m256i is_separator =
                _mm256_andnot_si256(_mm256_cmpeq_epi8(bytes, mark),
                                    _mm256_cmpeq_epi8(_mm256_min_epu8(bytes, space), bytes));
            const __m256i is_other =
                _mm256_andnot_si256(_mm256_or_si256(is_digit, is_separator), ones);
            const __m256i value = _mm256_and_si256(digits, is_digit);
            // The digit, ten times the one before it and a hundred times
            // the one before that, where those belong to the same value.
            const __m256i element = _mm256_add_epi8(
                _mm256_add_epi8(value, _mm256_shuffle_epi8(tens, later<1>(value, previous_values))),
                _mm256_shuffle_epi8(hundreds,
                                    _mm256_and_si256(later<2>(value, previous_values),
                                                     later<1>(is_digit, previous_is_digit))));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(w.elements + 1 + 32 * half), element);
            previous_values = value;
            previous_is_digit = is_digit;
            const unsigned shift = 32U * static_cast<unsigned>(half);
            digit |= std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(is_digit))}
                     << shift;
            other |= std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(is_other))}
                     << shift;
        }
        // lowest(x, n): depositing bit n - 1 into the bits set in x
        // finds the last of them that is kept.
        const auto keep = [](std::uint64_t x, std::int32_t n) __attribute__((target("bmi2"))) {
            const std::uint64_t last = _pdep_u64(std::uint64_t{1} << (n - 1), x);
            return last != 0 ? x & ((last << 1U) - 1) : x;
        };
        if (!w.take(digit, other, keep)) {
            at = w.p;
            return most - w.wanted;
        }
    }
}

// The same with SSE2, which every x86-64 has: four vectors of 16 bytes
// make a window.

// The bytes of x, k places later: those of the vector before it come in
// at the front.
template <int k> inline __m128i later16(__m128i x, __m128i before) {
    return _mm_or_si128(_mm_slli_si128(x, k), _mm_srli_si128(before, 16 - k));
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
    Windows w{data, end, seen, most, at};
    const __m128i zero = _mm_set1_epi8('0');
    const __m128i nine = _mm_set1_epi8(9);
    const __m128i space = _mm_set1_epi8(' ');
    const __m128i mark = _mm_set1_epi8(26);
    const __m128i ones = _mm_set1_epi8(-1);
    __m128i previous_values = _mm_setzero_si128();
    __m128i previous_is_digit = _mm_setzero_si128();
    for (;;) {
        std::uint64_t digit = 0;
        std::uint64_t other = 0;
        for (std::size_t q = 0; q < 4; ++q) {
            const __m128i bytes =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(w.data + w.p + 16 * q));
            const __m128i digits = _mm_sub_epi8(bytes, zero);
            const __m128i is_digit = _mm_cmpeq_epi8(_mm_min_epu8(digits, nine), digits);
            const __m128i is_separator = _mm_andnot_si128(
                _mm_cmpeq_epi8(bytes, mark), _mm_cmpeq_epi8(_mm_min_epu8(bytes, space), bytes));
            const __m128i is_other = _mm_andnot_si128(_mm_or_si128(is_digit, is_separator), ones);
            const __m128i value = _mm_and_si128(digits, is_digit);
            const __m128i element =
                _mm_add_epi8(_mm_add_epi8(value, times10(later16<1>(value, previous_values))),
                             times100(_mm_and_si128(later16<2>(value, previous_values),
                                                    later16<1>(is_digit, previous_is_digit))));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(w.elements + 1 + 16 * q), element);
            previous_values = value;
            previous_is_digit = is_digit;
            const unsigned shift = 16U * static_cast<unsigned>(q);
            digit |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(is_digit))}
                     << shift;
            other |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(is_other))}
                     << shift;
        }
        if (!w.take(digit, other, lowest)) {
            at = w.p;
            return most - w.wanted;
        }
    }
}

// Byte e of seen is bit e of the set: a vector of 16 bytes makes a
// quarter of a word.
void join_with_sse2(unsigned char* seen, ElementSet& set) {
    auto* flags = reinterpret_cast<__m128i*>(seen);
    for (std::size_t chunk = 0; chunk < 16; ++chunk) {
        const auto none = static_cast<std::uint16_t>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_load_si128(flags + chunk), _mm_setzero_si128())));
        set[chunk / 4] |= std::uint64_t{static_cast<std::uint16_t>(~none)} << (16U * (chunk % 4));
        _mm_store_si128(flags + chunk, _mm_setzero_si128());
    }
}

// A set is two vectors: an overlap is a few operations.
void overlaps_with_sse2(const ElementSet* sets, std::uint8_t (*dist)[row_size], int i,
                        const NodeSet& others) {
    const auto* x = reinterpret_cast<const __m128i*>(sets[i].data());
    const __m128i x0 = _mm_loadu_si128(x);
    const __m128i x1 = _mm_loadu_si128(x + 1);
    const auto column = static_cast<std::size_t>(i);
    for (std::size_t half = 0; half < 2; ++half) {
        for (std::uint64_t bits = others[half]; bits != 0; bits &= bits - 1) {
            const std::size_t j = half * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
            const auto* y = reinterpret_cast<const __m128i*>(sets[j].data());
            const __m128i both = _mm_or_si128(_mm_and_si128(x0, _mm_loadu_si128(y)),
                                              _mm_and_si128(x1, _mm_loadu_si128(y + 1)));
            const bool apart =
                _mm_movemask_epi8(_mm_cmpeq_epi8(both, _mm_setzero_si128())) == 0xFFFF;
            dist[column][j] = dist[j][column] = apart ? INF : 1;
        }
    }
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
__attribute__((target("avx2,bmi"))) void overlaps_with_avx2(const ElementSet* sets,
                                                            std::uint8_t (*dist)[row_size], int i,
                                                            const NodeSet& others) {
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
        // grpdist has at most 102 nodes: seven vectors cover them.
        if (nodes <= 7 * 16) {
            with_sse2<7>(dist, nodes);
        } else {
            with_sse2<8>(dist, nodes);
        }
    }
}

std::int32_t scan_wide(const unsigned char* data, std::size_t& at, std::size_t end,
                       unsigned char* seen, std::int32_t most) {
    if (at >= end || most <= 0) {
        return 0;
    }
    return wide() ? scan_with_avx2(data, at, end, seen, most)
                  : scan_with_sse2(data, at, end, seen, most);
}

void join_seen(unsigned char* seen, ElementSet& set) {
    if (wide()) {
        join_with_avx2(seen, set);
    } else {
        join_with_sse2(seen, set);
    }
}

bool join_wide(const ElementSet* sets, std::uint8_t (*dist)[row_size], int i,
               const NodeSet& others) {
    if (wide()) {
        overlaps_with_avx2(sets, dist, i, others);
    } else {
        overlaps_with_sse2(sets, dist, i, others);
    }
    return true;
}

} // namespace grpdist
