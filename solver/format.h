// grpdist's input format, written once: which bytes separate numbers, how
// bytes make tokens and tokens numbers, which element a number stands for,
// how a set of elements is held, and the order in which an instance's
// numbers stand. The solver reads an instance by it, and so do the problem
// setters' tools, which see what the solver would do with the same bytes.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>

namespace grpdist::format {

// ---- Bytes and tokens

// Numbers are separated by any run of the bytes 0 to 32 but one, the
// end-of-file mark: once it stands in front of the input, every number
// still to be read is 0. A token ends at any of those bytes, the mark
// included.
constexpr unsigned char end_of_file = 26;
constexpr unsigned char last_separator = ' ';
constexpr bool ends_token(unsigned char c) {
    return c <= last_separator;
}
constexpr bool separates(unsigned char c) {
    return ends_token(c) && c != end_of_file;
}

// A token also ends after this many bytes, whatever follows them.
constexpr std::size_t longest_token = 32;

// The solver reads its input this many bytes at a time, and no more than
// it needs: whoever started it may read on from where it stopped.
constexpr std::size_t read_size = 128;

// An instance has at most this many groups.
constexpr std::int32_t most_groups = 100;

// The run-time errors that an instance itself can stop a run with.
constexpr std::int32_t malformed_number = 106;
constexpr std::int32_t too_many_groups = 201;

struct Token {
    unsigned char bytes[longest_token];
    std::size_t size;
};

// Takes the next token from `in` into `token`: false where there is none,
// because the input has ended, or a read failed, or the end-of-file mark
// stands in front of what is left, which is then not taken. A read that
// fails inside a token ends it; `in` knows that it failed.
//
// In holds `at` and `end`, pointers to the bytes of the input at hand, and
// gives `bool refill()`, which brings more of them to hand (false at the
// end of the input or where a read failed), and `skipped(byte)`, which
// every separator but a space calls with `at` standing on it, for a source
// that notes them (the solver's does nothing with it). The bytes are read
// through a pointer of the tokenizer's own, so that the source's state
// need not be stored at every byte.
template <typename In> [[gnu::always_inline]] inline bool next_token(In& in, Token& token) {
    const unsigned char* p = in.at;
    const unsigned char* end = in.end;
    unsigned char c = 0;
    for (;;) {
        if (p == end) {
            in.at = p;
            if (!in.refill()) {
                return false;
            }
            p = in.at;
            end = in.end;
        }
        c = *p;
        if (!separates(c)) {
            if (c == end_of_file) {
                in.at = p;
                return false;
            }
            break;
        }
        if (c != ' ') {
            in.at = p;
            in.skipped(c);
        }
        ++p;
    }
    std::size_t size = 0;
    for (;;) {
        token.bytes[size++] = c;
        ++p;
        if (size == longest_token) {
            break;
        }
        if (p == end) {
            in.at = p;
            if (!in.refill()) {
                token.size = size;
                return true;
            }
            p = in.at;
            end = in.end;
        }
        c = *p;
        if (ends_token(c)) {
            break;
        }
    }
    in.at = p;
    token.size = size;
    return true;
}

// The value of a token: false for a malformed one, which stops a run with
// error 106. A well-formed token is an optional sign, then decimal digits
// of a value that fits 32 bits, or "$" and at most eight significant hex
// digits, read as a 32-bit two's-complement pattern. Up to nine plain
// digits cannot pass the range: such a token is taken here, and every
// other one by any_value_of() (grpdist.cpp).
bool any_value_of(const Token& token, std::int32_t& value);
inline bool value_of(const Token& token, std::int32_t& value) {
    if (token.size <= 9) {
        std::uint32_t plain = 0;
        std::size_t i = 0;
        for (; i < token.size; ++i) {
            const auto digit = static_cast<std::uint32_t>(token.bytes[i] - '0');
            if (digit > 9) {
                break;
            }
            plain = plain * 10 + digit;
        }
        if (i == token.size) {
            value = static_cast<std::int32_t>(plain);
            return true;
        }
    }
    return any_value_of(token, value);
}

// Whether a well-formed token is written in hexadecimal.
inline bool is_hex(const Token& token) {
    return token.bytes[0] == '$' || (token.size > 1 && token.bytes[1] == '$');
}

// ---- Elements

// The element that a value stands for: its low 8 bits, so that 256 is 0
// and -1 is 255.
constexpr unsigned element_of(std::int32_t value) {
    return static_cast<std::uint32_t>(value) & 255U;
}
constexpr unsigned elements = 256;

// A set of elements: element e is bit e mod 64 of word e div 64, so that
// an overlap test takes four operations.
struct Elements {
    std::uint64_t words[4];

    void add(unsigned e) { words[e / 64U] |= std::uint64_t{1} << (e % 64U); }
    // Adds those of the eight elements from `first` (a multiple of 8) on
    // whose bits are set in `eight`, the first in the lowest.
    void add_eight(unsigned first, std::uint64_t eight) {
        words[first / 64U] |= (eight & 0xFFU) << (first % 64U);
    }
    [[nodiscard]] bool holds(unsigned e) const { return (words[e / 64U] >> (e % 64U) & 1U) != 0; }
    [[nodiscard]] bool overlaps(const Elements& other) const {
        const std::uint64_t* a = words;
        const std::uint64_t* b = other.words;
        return ((a[0] & b[0]) | (a[1] & b[1]) | (a[2] & b[2]) | (a[3] & b[3])) != 0;
    }
    [[nodiscard]] bool full() const {
        return (words[0] & words[1] & words[2] & words[3]) == ~std::uint64_t{0};
    }
};

// ---- Instances

// An instance as a run reads it: M groups, each a set of elements, then a
// start and an end value, whole. The sets have room for two more, which
// the solver takes for the start and end nodes of its overlap graph.
struct Instance {
    std::int32_t groups = 0;
    Elements sets[most_groups + 2] = {};
    std::int32_t start = 0;
    std::int32_t end = 0;
};

// Which number of an instance a reader is asked for.
struct Field {
    enum Kind { count, groups, size, member, start, end } kind = count;
    std::int32_t group = 0; // for a size or a member: from 1
    std::int32_t index = 0; // for a member: which of its group's, from 1
};

// Where a walk stopped: after the end value, or in the statement that
// stopped it, as a run's error line names them. The count N and the group
// count M are one statement, and so are the start and end values.
enum class Stop { none, counts, group_count, size, member, ends };

// What walk() reads an instance with: the run's reader and the check's.
//   number(field, value) reads `field` into `value`, 0 once the input is
//     over; false where the walk must stop there, as for a malformed
//     number or a read that failed;
//   group_count_refused(m) is told of an M outside 0 to 100, which stops
//     the walk;
//   begin_members(k), scan(most) and end_members(set): a group's members
//     may be taken many at a time, scan() telling how many it took and
//     end_members() adding them to the set; a reader without such a way
//     takes none;
//   exhausted() tells whether every later number reads as 0, so that the
//     rest of a group's members add element 0 alone;
//   member(set, value) is called with each member read one by one, before
//     its element is added to its group's set.
template <typename R>
concept Reader = requires(R& r, Field field, std::int32_t& value, std::int32_t n, Elements& set,
                          const Elements& held) {
    { r.number(field, value) } -> std::same_as<bool>;
    { r.group_count_refused(n) } -> std::same_as<void>;
    { r.begin_members(n) } -> std::same_as<void>;
    { r.scan(n) } -> std::same_as<std::int32_t>;
    { r.end_members(set) } -> std::same_as<void>;
    { r.exhausted() } -> std::same_as<bool>;
    { r.member(held, n) } -> std::same_as<void>;
};

// Walks an instance's numbers in the order they stand, as a run reads
// them, into `in`: the count N (read, never used), the group count M, for
// each group its size k and k members, the start value and the end value.
// Nothing after the end value is read. Returns where it stopped.
template <Reader R> Stop walk(R& r, Instance& in) {
    std::int32_t count = 0;
    std::int32_t m = 0;
    if (!r.number({Field::count}, count) || !r.number({Field::groups}, m)) {
        return Stop::counts;
    }
    if (m < 0 || m > most_groups) {
        r.group_count_refused(m);
        return Stop::group_count;
    }
    in.groups = m;
    for (std::int32_t g = 0; g < m; ++g) {
        in.sets[g] = {};
    }
    for (std::int32_t g = 1; g <= m; ++g) {
        std::int32_t k = 0;
        if (!r.number({Field::size, g}, k)) {
            return Stop::size;
        }
        Elements& set = in.sets[g - 1];
        r.begin_members(k);
        for (std::int32_t i = 0; i < k; ++i) {
            i += r.scan(k - i);
            if (i == k) {
                break;
            }
            if (r.exhausted()) {
                set.add(0);
                break;
            }
            std::int32_t x = 0;
            if (!r.number({Field::member, g, i + 1}, x)) {
                return Stop::member;
            }
            r.member(set, x);
            set.add(element_of(x));
        }
        r.end_members(set);
    }
    if (!r.number({Field::start}, in.start) || !r.number({Field::end}, in.end)) {
        return Stop::ends;
    }
    return Stop::none;
}

} // namespace grpdist::format
