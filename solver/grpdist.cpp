#include "grpdist.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>

// Vector instructions wider than the baseline pay off in the shortest-path
// pass; where the toolchain can pick them at run time, it does.
#if defined(__x86_64__) && defined(__linux__)
#define GRPDIST_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define GRPDIST_CLONES
#endif

namespace grpdist {

namespace {

constexpr int max_groups = 100;
constexpr int max_nodes = max_groups + 2;
constexpr std::int32_t INF = 1000000;

// The number of the run-time error that rejects an instance with a group
// count that does not fit the tables.
constexpr std::int32_t too_many_groups = 201;
constexpr std::int32_t malformed_number = 106;

// Where each statement that can fail stands; the run-time error line names it.
enum class Where { counts, groups, group_size, value, ends, none_found, same, moves, close };
constexpr std::array<const char*, 9> locations = {
    "0001:0034", "0001:0062", "0001:0091", "0001:00C5", "0001:0118",
    "0001:01B3", "0001:01D6", "0001:0201", "0001:0230",
};

// A set of elements 0 to 255: element e is bit e mod 8 of byte e div 8.
using ElementSet = std::array<std::uint8_t, 32>;

// Node g of the overlap graph is sets[g - 1] and dist[g - 1]: nodes 1 to M
// are the groups, M + 1 the start value and M + 2 the end value.
ElementSet sets[max_nodes];
std::int32_t dist[max_nodes][max_nodes];

// A text stream over the console, with a buffer of 128 bytes.
struct Stream {
    std::array<unsigned char, 128> buffer;
    std::size_t start;
    std::size_t end;
    bool ended;
};
Stream in;
Stream out;
const Console* console;

// The pending I/O error: 0, or the number of the run-time error to stop with.
std::int32_t pending;

// Every table of the program fits one 64 KiB data segment, so that the
// solver also builds for machines whose data is addressed in such segments.
static_assert(sizeof(sets) + sizeof(dist) + sizeof(in) + sizeof(out) <= 65536);

constexpr std::int32_t min(std::int32_t x, std::int32_t y) {
    return x < y ? x : y;
}

void add(ElementSet& set, std::int32_t value) {
    auto e = static_cast<std::uint8_t>(value); // the low 8 bits, so -1 is 255
    set[e / 8U] = static_cast<std::uint8_t>(set[e / 8U] | (1U << (e % 8U)));
}

bool overlap(const ElementSet& x, const ElementSet& y) {
    unsigned both = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        both |= static_cast<unsigned>(x[i] & y[i]);
    }
    return both != 0;
}

// Makes a byte of input available unless the input has ended or failed.
bool fill() {
    if (in.start < in.end) {
        return true;
    }
    if (in.ended || pending != 0) {
        return false;
    }
    long got = console->read(console->context, in.buffer.data(), in.buffer.size());
    if (got <= 0) {
        in.ended = true;
        pending = static_cast<std::int32_t>(-got);
        return false;
    }
    in.start = 0;
    in.end = static_cast<std::size_t>(got);
    return true;
}

constexpr unsigned char end_of_file_mark = 26;

// Once the input has ended, or the end-of-file mark stands in front of it,
// every further number reads as 0.
bool exhausted() {
    return in.ended || (in.start < in.end && in.buffer[in.start] == end_of_file_mark);
}

int hex_digit(unsigned char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Converts a token: an optional sign, then decimal digits or "$" and hex
// digits. Returns false for anything else or a value out of range.
bool convert(const unsigned char* token, std::size_t size, std::int32_t& value) {
    std::size_t i = 0;
    bool negative = false;
    if (token[0] == '+' || token[0] == '-') {
        negative = token[0] == '-';
        i = 1;
    }
    if (i < size && token[i] == '$') {
        ++i;
        if (i == size) {
            return false;
        }
        std::uint32_t bits = 0;
        for (; i < size; ++i) {
            int digit = hex_digit(token[i]);
            if (digit < 0 || bits > 0x0FFFFFFFU) {
                return false;
            }
            bits = bits << 4U | static_cast<std::uint32_t>(digit);
        }
        value = static_cast<std::int32_t>(negative ? 0U - bits : bits);
        return true;
    }
    if (i == size) {
        return false;
    }
    const std::uint64_t limit = negative ? 2147483648U : 2147483647U;
    std::uint64_t magnitude = 0;
    for (; i < size; ++i) {
        if (token[i] < '0' || token[i] > '9') {
            return false;
        }
        magnitude = magnitude * 10 + (token[i] - '0');
        if (magnitude > limit) {
            return false;
        }
    }
    value = static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(magnitude)
                                               : static_cast<std::int64_t>(magnitude));
    return true;
}

// Reads one number. Once an error is pending it reads nothing, not even
// what the buffer still holds, and yields 0; the end of input reads as 0; a
// malformed number leaves error 106 pending and reads as 0.
std::int32_t read_number() {
    if (pending != 0) {
        return 0;
    }
    for (;;) {
        if (!fill()) {
            return 0;
        }
        unsigned char c = in.buffer[in.start];
        if (c == end_of_file_mark) {
            return 0;
        }
        if (c > ' ') {
            break;
        }
        ++in.start;
    }
    std::array<unsigned char, 32> token{};
    std::size_t size = 0;
    while (size < token.size() && fill() && in.buffer[in.start] > ' ') {
        token[size++] = in.buffer[in.start++];
    }
    if (pending != 0) {
        return 0;
    }
    std::int32_t value = 0;
    if (!convert(token.data(), size, value)) {
        pending = malformed_number;
        return 0;
    }
    return value;
}

// The error that a write which moves no byte and reports no error stands
// for: EIO, the system's code for an I/O error. Retrying it could loop for
// ever.
constexpr std::int32_t no_progress = 5;

// Writes out what the output buffer holds, completing short writes.
void flush() {
    std::size_t done = 0;
    while (pending == 0 && done < out.end) {
        long wrote = console->write(console->context, out.buffer.data() + done, out.end - done);
        if (wrote > 0) {
            done += static_cast<std::size_t>(wrote);
        } else {
            pending = wrote < 0 ? static_cast<std::int32_t>(-wrote) : no_progress;
        }
    }
    out.end = 0;
}

void write_line(std::int32_t answer) {
    // The line, at most 13 bytes, always fits the empty buffer.
    char* first = reinterpret_cast<char*>(out.buffer.data()) + out.end;
    char* last = std::to_chars(first, first + 11, answer).ptr;
    *last++ = '\r';
    *last++ = '\n';
    out.end += static_cast<std::size_t>(last - first);
    if (console->output_is_device) {
        flush();
    }
}

// Stops the program with the run-time error line for the pending error and
// returns the exit status. Nothing of an answer can be waiting in the output
// buffer here: the only errors after the answer are failures to write it.
int halt(Where where) {
    std::int32_t code = pending;
    std::array<char, 40> line{};
    int size = std::snprintf(line.data(), line.size(), "Runtime error %03d at %s.\r\n",
                             static_cast<int>(code), locations[static_cast<std::size_t>(where)]);
    std::size_t done = 0;
    while (size > 0 && done < static_cast<std::size_t>(size)) {
        long wrote = console->write(console->context,
                                    reinterpret_cast<const unsigned char*>(line.data()) + done,
                                    static_cast<std::size_t>(size) - done);
        if (wrote <= 0) {
            break;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return code;
}

GRPDIST_CLONES void build(int nodes, std::int32_t a, std::int32_t b) {
    for (int i = 0; i < nodes; ++i) {
        dist[i][i] = 0;
        for (int j = i + 1; j < nodes; ++j) {
            dist[i][j] = dist[j][i] = overlap(sets[i], sets[j]) ? 1 : INF;
        }
    }
    // The two ends hold one element each; joining them when only the low 8
    // bits of their values agree would skip the groups altogether.
    int start = nodes - 2;
    int finish = nodes - 1;
    dist[start][finish] = dist[finish][start] = a == b ? 1 : INF;
}

GRPDIST_CLONES void shortest_paths(int nodes) {
    std::array<std::int32_t, max_nodes> through{};
    for (int w = 0; w < nodes; ++w) {
        std::memcpy(through.data(), dist[w], sizeof(dist[w]));
        for (int i = 0; i < nodes; ++i) {
            std::int32_t* row = dist[i];
            const std::int32_t to_w = row[w];
            for (int j = 0; j < nodes; ++j) {
                row[j] = min(row[j], to_w + through[static_cast<std::size_t>(j)]);
            }
        }
    }
}

} // namespace

int run(const Console& c) {
    console = &c;
    in.start = in.end = 0;
    in.ended = false;
    out.end = 0;
    pending = 0;

    read_number(); // the count of elements, which nothing needs
    std::int32_t m = read_number();
    if (pending != 0) {
        return halt(Where::counts);
    }
    if (m < 0 || m > max_groups) {
        pending = too_many_groups;
        return halt(Where::groups);
    }
    for (int g = 0; g < m; ++g) {
        sets[g] = {};
    }
    for (int g = 0; g < m; ++g) {
        std::int32_t k = read_number();
        if (pending != 0) {
            return halt(Where::group_size);
        }
        for (std::int32_t i = 0; i < k; ++i) {
            if (exhausted()) {
                add(sets[g], 0);
                break;
            }
            std::int32_t x = read_number();
            if (pending != 0) {
                return halt(Where::value);
            }
            add(sets[g], x);
        }
    }
    std::int32_t a = read_number();
    std::int32_t b = read_number();
    if (pending != 0) {
        return halt(Where::ends);
    }
    sets[m] = {};
    add(sets[m], a);
    sets[m + 1] = {};
    add(sets[m + 1], b);

    const int nodes = m + 2;
    build(nodes, a, b);
    shortest_paths(nodes);

    std::int32_t d = dist[m][m + 1];
    Where where = Where::moves;
    if (d >= INF) {
        write_line(-1);
        where = Where::none_found;
    } else if (a == b) {
        write_line(0);
        where = Where::same;
    } else {
        write_line(d - 2);
    }
    if (pending != 0) {
        return halt(where);
    }
    flush();
    if (pending != 0) {
        return halt(Where::close);
    }
    return 0;
}

} // namespace grpdist
