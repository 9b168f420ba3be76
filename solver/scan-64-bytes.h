// The scan of group values (see Scan in kernels.h), written once over a
// small layer of vector operations that kernels-x86_64.cpp (SSE2) and
// kernels-avx2.cpp each give for their instructions. Each of those files is
// compiled for its own instructions, so everything here is a member of a
// template on the layer: a layer that lives in a file's unnamed namespace
// keeps every copy of this code inside that file, and no AVX2 copy can
// stand in for another.
//
// The values are scanned in windows of 64 bytes that lie end to end from
// where the scan starts. Vector code finds, for all 64 bytes at once, which
// are digits, which are neither digits nor separators, and the element that
// a value of up to three digits ending at each byte would have; plain code
// then takes the values from those bits. What a window leaves open (the
// digits at its end and its last vector) carries into the next, so a value
// may lie across two. The buffer has room for the loads past the end of the
// data.
#pragma once

#include "format.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace grpdist::scan64 {

// Layer gives a vector type V of Layer::width bytes and, on it: zero, all
// (every byte set), set(byte), load, store, add, sub, min (unsigned bytes),
// equal, both (and), either (or), but (x and not y), times10 and times100
// (of bytes that hold 0 to 9, modulo 256), later<k>(x, before) (the bytes of
// x k places on, those of the vector before coming in at the front) and
// top_bits (one bit a byte); and keep(x, n), the lowest n of the bits set
// in x (all if fewer).
template <typename Layer> struct Scanner {
    using V = typename Layer::V;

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
    // before. The vector code fills bytes 1 to 64, and nothing reads a byte
    // before it has.
    alignas(32) unsigned char elements[96];
    V previous_values = Layer::zero();
    V previous_is_digit = Layer::zero();

    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init): elements, see above
    Scanner(const unsigned char* bytes, std::size_t stop, unsigned char* marks, std::int32_t count,
            std::size_t from)
        : data(bytes), end(stop), seen(marks), wanted(count), p(from) {}

    // The marks are written through `seen`, which the scan keeps.
    static std::int32_t run(const unsigned char* data, std::size_t& at, std::size_t end,
                            unsigned char* seen, // NOLINT(readability-non-const-parameter)
                            std::int32_t most) {
        if (at >= end || most <= 0) {
            return 0;
        }
        Scanner s{data, end, seen, most, at};
        for (;;) {
            std::uint64_t digit = 0;
            std::uint64_t other = 0;
            s.classify(digit, other);
            if (!s.take(digit, other)) {
                at = s.p;
                return most - s.wanted;
            }
        }
    }

    // The digit bits and the other bits of the window at p, and its
    // elements.
    void classify(std::uint64_t& digit, std::uint64_t& other) {
        const V zero_digit = Layer::set('0');
        const V nine = Layer::set(9);
        const V space = Layer::set(format::last_separator);
        const V mark = Layer::set(format::end_of_file);
        for (unsigned q = 0; q < 64 / Layer::width; ++q) {
            const V bytes = Layer::load(data + p + Layer::width * q);
            const V digits = Layer::sub(bytes, zero_digit);
            const V is_digit = Layer::equal(Layer::min(digits, nine), digits);
            const V is_separator = Layer::but(Layer::equal(Layer::min(bytes, space), bytes),
                                              Layer::equal(bytes, mark));
            const V is_other = Layer::but(Layer::all(), Layer::either(is_digit, is_separator));
            const V value = Layer::both(digits, is_digit);
            // The digit, ten times the one before it and a hundred times
            // the one before that, where those belong to the same value.
            const V element = Layer::add(
                Layer::add(value, Layer::times10(Layer::template later<1>(value, previous_values))),
                Layer::times100(
                    Layer::both(Layer::template later<2>(value, previous_values),
                                Layer::template later<1>(is_digit, previous_is_digit))));
            Layer::store(elements + 1 + Layer::width * q, element);
            previous_values = value;
            previous_is_digit = is_digit;
            digit |= Layer::top_bits(is_digit) << (Layer::width * q);
            other |= Layer::top_bits(is_other) << (Layer::width * q);
        }
    }

    // The lowest n bits of x.
    static std::uint64_t low_bits(std::uint64_t x, std::uint64_t n) {
        return n >= 64 ? x : x & ((std::uint64_t{1} << n) - 1);
    }

    // The digit bits of a window, k places on (k is 1 to 63): those of the
    // window before come in at the bottom.
    [[nodiscard]] std::uint64_t after(std::uint64_t digits, unsigned k) const {
        return digits << k | before >> (64U - k);
    }

    // The value of the first `size` (1 to 8) bytes of `digits`, each a
    // digit's value 0 to 9, the first (the most significant) in the lowest
    // byte. The digits move to the top of the word, zeros in front (none
    // for 8), and are joined in pairs, fours and eights.
    static std::uint64_t joined_digits(std::uint64_t digits, unsigned size) {
        std::uint64_t v = digits << ((0U - 8U * size) & 63U);
        v = v * 10U + (v >> 8U);
        return ((v & 0x000000FF000000FFU) * (100U + (1000000ULL << 32U)) +
                ((v >> 16U) & 0x000000FF000000FFU) * (1U + (10000ULL << 32U))) >>
               32U;
    }

    // Eight bytes from q on as one number, the first in the lowest byte.
    // (Every CPU with these vector instructions is little-endian.)
    [[nodiscard]] std::uint64_t word_at(std::size_t q) const {
        std::uint64_t word = 0;
        std::memcpy(&word, data + q, sizeof word);
        return word;
    }

    // Where the value that ends at byte b of the window, or holds byte
    // b - 1, started; `starts` are the first digits in the window.
    [[nodiscard]] std::size_t start_before(std::uint64_t starts, std::uint64_t b) const {
        const std::uint64_t earlier = low_bits(starts, b);
        return earlier != 0 ? p + 63U - static_cast<std::uint64_t>(__builtin_clzll(earlier)) : open;
    }

    // The marks are bytes, which may alias anything: the loop keeps what it
    // needs in locals, so the compiler need not reload them.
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

    // Takes the values that the window ends, given its digit bits and the
    // bits of its bytes that are neither digits nor separators, and moves
    // on to the next window; returns false where the scan ends.
    bool take(std::uint64_t digit, std::uint64_t other) {
        // The window's use ends at the first byte that is no digit or
        // separator, or at the end of the data: b is 64 where neither is in
        // it.
        const std::size_t left = end - p;
        other = low_bits(other, left);
        const std::uint64_t b = other != 0  ? static_cast<std::uint64_t>(__builtin_ctzll(other))
                                : left < 64 ? left
                                            : 64;
        digit = low_bits(digit, b);
        const std::uint64_t starts = digit & ~after(digit, 1);
        std::uint64_t ends = low_bits(~digit & after(digit, 1), b);
        // No more values than asked for: the ends beyond them go. (A window
        // ends at most 32 values, as each end follows a digit.)
        if (wanted < 32) {
            ends = Layer::keep(ends, wanted);
        }
        // Values of four to eight digits, in order, from the data; one of
        // more than eight ends the scan at its first digit, for the full
        // reader.
        std::uint64_t long_ends = ends & after(digit, 2) & after(digit, 3) & after(digit, 4);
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
            const std::uint64_t value =
                joined_digits(word_at(first) ^ 0x3030303030303030U, static_cast<unsigned>(size));
            seen[format::element_of(static_cast<std::int32_t>(value))] = 1;
            --wanted;
        }
        mark(short_ends);
        if (wanted == 0) {
            p +=
                63U - static_cast<std::uint64_t>(__builtin_clzll(ends)); // the last one's separator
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
};

} // namespace grpdist::scan64
