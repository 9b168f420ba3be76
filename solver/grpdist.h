// The group-distance solver: reads one instance of groups of elements and a
// start and an end value, and answers with the least number of moves between
// overlapping groups that leads from the start to the end. Its input format
// is here too, as one set of rules and one tokenizer, which the solver and
// grpdist --check both read by.
#pragma once

#include <cstddef>
#include <cstdint>

namespace grpdist {

// ---- The input format

namespace format {

// Numbers are separated by any run of the bytes 0 to 32 but one, the
// end-of-file mark: once it stands in front of the input, every number
// still to be read is 0.
constexpr unsigned char end_of_file = 26;
constexpr bool separates(unsigned char c) {
    return c <= ' ' && c != end_of_file;
}

// A token ends at a separator, at the end of the input, or after this many
// bytes, whatever follows them.
constexpr std::size_t longest_token = 32;

// The solver reads its input this many bytes at a time, and no more than
// it needs: whoever started it may read on from where it stopped.
constexpr std::size_t piece = 128;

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
        if (c > ' ') {
            break;
        }
        if (c == end_of_file) {
            in.at = p;
            return false;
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
        if (c <= ' ') {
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
// other one by any_value_of().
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

} // namespace format

// ---- The solver

// Standard output and standard error, as a console numbers them.
constexpr int standard_output = 1;
constexpr int standard_error = 2;

// Where the solver reads its input and writes its output: the process's
// standard streams, or whatever a test or a fuzzer puts in their place. A
// read moves at most `size` bytes and returns how many it moved or a
// negated system error code; a read of 0 bytes is the end of input. A
// write likewise, to standard output or standard error; write_all() below
// is how every byte is written through it.
struct Console {
    long (*read)(void* context, unsigned char* data, std::size_t size);
    long (*write)(void* context, int stream, const unsigned char* data, std::size_t size);
    void* context;
    // A character device has its output written at every line end.
    bool output_is_device;
    // How the system ends a line of text; an answer line ends with CR LF
    // everywhere.
    const char* line_end;
};

// Writes `size` bytes on `stream` through `console`, completing short
// writes: 0, or the system's error code. A write that moves nothing and
// reports nothing is an I/O error, EIO (5), as retrying it could loop for
// ever.
long write_all(const Console& console, int stream, const void* data, std::size_t size);

struct Kernels;

// Runs the whole program on `console` with the fastest kernels that this CPU
// can run, and returns its exit status. It never ends the process itself,
// and it may be run again.
int run(const Console& console);

// The same with the kernels given, one of kernel_tables(): every table must
// give the same outcome.
int run(const Console& console, const Kernels& kernels);

// An instance as a run reads it: its groups' sets of elements (element e
// is bit e mod 64 of word e div 64) and its start and end values.
struct Instance {
    int groups = 0;
    std::uint64_t sets[format::most_groups][4] = {};
    std::int32_t start = 0;
    std::int32_t end = 0;
};

// The answer that a run prints for `instance`, computed as a run computes
// it, with the fastest kernels that this CPU can run; last_answered() tells
// what it computed.
std::int32_t answer(const Instance& instance);

// What the last run() that wrote an answer, or the last answer(), computed,
// for explaining it.
// Node g is group g for g from 1 to `groups`, then the start node and the
// end node, as in the overlap graph.
struct Answered {
    int groups = -1; // M, or -1 where the last run wrote no answer
    std::int32_t start = 0;
    std::int32_t end = 0;
    // Whether node `node` holds element `element` (0 to 255).
    bool (*holds)(int node, int element) = nullptr;
    // The least number of edges from node `from` to node `to`, or -1 where
    // none leads there.
    int (*distance)(int from, int to) = nullptr;
};
Answered last_answered();

} // namespace grpdist
