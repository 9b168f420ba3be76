// grpdist, top to bottom: the input stream and its number reader, the
// groups read into sets of elements, the overlap matrix, the shortest-path
// pass, the answer, and the run-time error line. The two steps that have
// faster forms, the scan of a large group's values and the shortest-path
// pass, come from the kernel table that run() is given.
#include "grpdist.h"

#include "kernels.h"

#include <bit>
#include <cstring>

namespace grpdist {

namespace {

using format::malformed_number;
using format::too_many_groups;

// Each statement that can fail, by where it stands; the run-time error
// line names it.
namespace where {
constexpr const char* counts = "0001:0034";
constexpr const char* groups = "0001:0062";
constexpr const char* group_size = "0001:0091";
constexpr const char* value = "0001:00C5";
constexpr const char* ends = "0001:0118";
constexpr const char* none_found = "0001:01B3";
constexpr const char* same = "0001:01D6";
constexpr const char* moves = "0001:0201";
constexpr const char* close = "0001:0230";
} // namespace where

const Console* console;
const Kernels* kernels;

// The pending I/O error: 0, or the number of the run-time error to stop with.
std::int32_t pending;

// ---- The numbers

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

} // namespace

bool format::any_value_of(const Token& token, std::int32_t& value) {
    const unsigned char* const t = token.bytes;
    const std::size_t size = token.size;
    std::size_t i = 0;
    bool negative = false;
    if (t[0] == '+' || t[0] == '-') {
        negative = t[0] == '-';
        i = 1;
    }
    if (i < size && t[i] == '$') {
        ++i;
        if (i == size) {
            return false;
        }
        std::uint32_t bits = 0;
        for (; i < size; ++i) {
            const int digit = hex_digit(t[i]);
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
        if (t[i] < '0' || t[i] > '9') {
            return false;
        }
        magnitude = magnitude * 10 + (t[i] - '0');
        if (magnitude > limit) {
            return false;
        }
    }
    value = static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(magnitude)
                                               : static_cast<std::int64_t>(magnitude));
    return true;
}

namespace {

// ---- The input stream

// A text stream over the console, with a buffer of one piece. The buffer
// has room beyond it for a scan, which may read past the data.
constexpr std::size_t buffer_size = format::piece;
struct Stream {
    unsigned char buffer[buffer_size + scan_reach];
    std::size_t start;
    std::size_t end;
    bool ended;
};
Stream in;
Stream out;

// Makes a byte of input available unless the input has ended or failed.
bool fill() {
    if (in.start < in.end) {
        return true;
    }
    if (in.ended || pending != 0) {
        return false;
    }
    long got = console->read(console->context, in.buffer, buffer_size);
    if (got <= 0) {
        in.ended = true;
        pending = static_cast<std::int32_t>(-got);
        return false;
    }
    in.start = 0;
    in.end = static_cast<std::size_t>(got);
    return true;
}

// Once the input has ended, or the end-of-file mark stands in front of it,
// every further number reads as 0.
bool exhausted() {
    return in.ended || (in.start < in.end && in.buffer[in.start] == format::end_of_file);
}

// The input stream as the tokenizer reads it.
struct Source {
    const unsigned char* at;
    const unsigned char* end;
    bool refill() {
        in.start = static_cast<std::size_t>(at - in.buffer);
        const bool filled = fill();
        at = in.buffer + in.start;
        end = in.buffer + in.end;
        return filled;
    }
    void skipped(unsigned char /*separator*/) {}
};

// Reads one number. Once an error is pending it reads nothing, not even
// what the buffer still holds, and yields 0; the end of input reads as 0; a
// malformed number leaves error 106 pending and reads as 0.
std::int32_t read_number() {
    if (pending != 0) {
        return 0;
    }
    Source source{in.buffer + in.start, in.buffer + in.end};
    format::Token token; // NOLINT(cppcoreguidelines-pro-type-member-init): filled as it is read
    const bool got = format::next_token(source, token);
    in.start = static_cast<std::size_t>(source.at - in.buffer);
    if (!got || pending != 0) {
        return 0;
    }
    std::int32_t value = 0;
    if (!format::value_of(token, value)) {
        pending = malformed_number;
        return 0;
    }
    return value;
}

// The group count of the last run that wrote an answer, and its two ends.
int answered_groups = -1;
std::int32_t answered_start = 0;
std::int32_t answered_end = 0;

// ---- The groups

// A set of elements 0 to 255: element e is bit e mod 64 of word e div 64,
// so that an overlap test takes four operations.
struct ElementSet {
    std::uint64_t words[4];
};

// Node g of the overlap graph is sets[g - 1]: nodes 1 to M are the groups,
// M + 1 the start value and M + 2 the end value.
ElementSet sets[max_nodes];

// The elements that a scan met in the current group, a byte each.
unsigned char seen[256];

void add(ElementSet& set, std::int32_t value) {
    // The low 8 bits, so -1 is 255.
    const std::uint32_t e = static_cast<std::uint32_t>(value) & 255U;
    set.words[e / 64U] |= std::uint64_t{1} << (e % 64U);
}

// Adds the elements that a scan marked to `set`, and clears the marks. Eight
// marks, bytes of 0 or 1 with the first in the lowest byte, times the
// multiplier put mark k at bit 49 + k, and no other product reaches those
// bits.
void add_marks(ElementSet& set) {
    for (std::size_t e = 0; e < sizeof seen; e += 8) {
        std::uint64_t eight = 0;
        std::memcpy(&eight, seen + e, sizeof eight);
        if constexpr (std::endian::native == std::endian::big) {
            eight = __builtin_bswap64(eight);
        }
        set.words[e / 64] |= ((eight * 0x2040810204081U) >> 49U & 0xFFU) << (e % 64);
    }
    std::memset(seen, 0, sizeof seen);
}

// Reads the k values of a group into `set`. A scan, where the kernels have
// one, takes what it can straight from the buffer; the number reader takes
// the rest, and everything that is not a plain value of up to eight digits.
// Returns false when an error is pending.
bool read_group(ElementSet& set, std::int32_t k) {
    // For a few values a scan's set-up costs more than it saves.
    const bool scanning = kernels->scan != nullptr && k > 4;
    for (std::int32_t i = 0; i < k; ++i) {
        if (scanning) {
            i += kernels->scan(in.buffer, in.start, in.end, seen, k - i);
            if (i == k) {
                break;
            }
        }
        // Every value after the end of the input is 0, and so adds 0.
        if (exhausted()) {
            add(set, 0);
            break;
        }
        std::int32_t x = read_number();
        if (pending != 0) {
            return false;
        }
        add(set, x);
    }
    if (scanning) {
        add_marks(set);
    }
    return true;
}

// ---- The overlap matrix and the shortest paths

// The distances between nodes (kernels.h): node g is row and column g - 1.
Distances matrix;
std::uint8_t (&dist)[max_nodes][row_size] = matrix.row;

bool overlap(const ElementSet& x, const ElementSet& y) {
    const std::uint64_t* a = x.words;
    const std::uint64_t* b = y.words;
    return ((a[0] & b[0]) | (a[1] & b[1]) | (a[2] & b[2]) | (a[3] & b[3])) != 0;
}

// Joins every two nodes whose sets share an element. The two ends hold one
// element each; joining them when only the low 8 bits of their values
// agree would skip the groups altogether, so they are joined when their
// values are equal.
void build(int nodes, std::int32_t a, std::int32_t b) {
    for (int i = 0; i < nodes; ++i) {
        dist[i][i] = 0;
        for (int j = i + 1; j < nodes; ++j) {
            dist[i][j] = dist[j][i] = overlap(sets[i], sets[j]) ? 1 : INF;
        }
    }
    const int start = nodes - 2;
    const int finish = nodes - 1;
    dist[start][finish] = dist[finish][start] = a == b ? 1 : INF;
}

// The plain program's shortest-path pass: the loop as this build compiles
// it for every CPU.
struct Plain {};

// Every table of the program fits one 64 KiB data segment, so that the
// solver also builds for machines whose data is addressed in such segments.
static_assert(sizeof(sets) + sizeof(dist) + sizeof(in) + sizeof(out) + sizeof(seen) <= 65536);

// ---- The output

// Writes out what the output buffer holds.
void flush() {
    if (pending == 0 && out.end > 0) {
        pending =
            static_cast<std::int32_t>(write_all(*console, standard_output, out.buffer, out.end));
    }
    out.end = 0;
}

// Writes `value` in decimal at `to`, with at least `width` digits (zeros in
// front), and returns the end. No library formatting is needed, so the
// solver builds where there is none.
unsigned char* decimal(unsigned char* to, std::int32_t value, int width = 1) {
    std::uint32_t magnitude =
        value < 0 ? 0U - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    unsigned char digits[10] = {};
    int count = 0;
    do {
        digits[static_cast<std::size_t>(count++)] =
            static_cast<unsigned char>('0' + magnitude % 10U);
        magnitude /= 10U;
    } while (magnitude != 0 || count < width);
    if (value < 0) {
        *to++ = '-';
    }
    while (count > 0) {
        *to++ = digits[static_cast<std::size_t>(--count)];
    }
    return to;
}

unsigned char* text(unsigned char* to, const char* from) {
    while (*from != '\0') {
        *to++ = static_cast<unsigned char>(*from++);
    }
    return to;
}

void write_line(std::int32_t answer) {
    // The line, at most 13 bytes, always fits the empty buffer.
    unsigned char* first = out.buffer + out.end;
    unsigned char* last = decimal(first, answer);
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
int halt(const char* location) {
    std::int32_t code = pending;
    unsigned char line[40] = {};
    unsigned char* end = text(line, "Runtime error ");
    end = decimal(end, code, 3);
    end = text(end, " at ");
    end = text(end, location);
    end = text(end, ".\r\n");
    // Where this write fails too, nothing is left to report it on.
    (void)write_all(*console, standard_output, line, static_cast<std::size_t>(end - line));
    return code;
}

// The answer, and the statement that writes it.
struct Answer {
    std::int32_t moves;
    const char* where;
};

// The distance phase, on the M groups in `sets`, from `a` to `b`; what it
// computed is kept for last_answered(). (Inlined, as a run of its own
// would cost the DOS program's segment more.)
[[gnu::always_inline]] inline Answer distances(int m, std::int32_t a, std::int32_t b) {
    sets[m] = {};
    add(sets[m], a);
    sets[m + 1] = {};
    add(sets[m + 1], b);
    const int nodes = m + 2;
    build(nodes, a, b);
    kernels->shortest_paths(matrix, nodes);

    answered_groups = m;
    answered_start = a;
    answered_end = b;
    const std::int32_t d = dist[m][m + 1];
    if (d >= INF) {
        return {-1, where::none_found};
    }
    if (a == b) {
        return {0, where::same};
    }
    return {d - 2, where::moves};
}

} // namespace

// ---- The program

int run(const Console& c, const Kernels& k) {
    console = &c;
    kernels = &k;
    in.start = in.end = 0;
    in.ended = false;
    out.end = 0;
    pending = 0;
    answered_groups = -1;
    // A run that stopped inside a group may have left marks.
    std::memset(seen, 0, sizeof seen);

    read_number(); // the count of elements, which nothing needs
    std::int32_t m = read_number();
    if (pending != 0) {
        return halt(where::counts);
    }
    if (m < 0 || m > format::most_groups) {
        pending = too_many_groups;
        return halt(where::groups);
    }
    for (int g = 0; g < m; ++g) {
        sets[g] = {};
    }
    for (int g = 0; g < m; ++g) {
        std::int32_t size = read_number();
        if (pending != 0) {
            return halt(where::group_size);
        }
        if (!read_group(sets[g], size)) {
            return halt(where::value);
        }
    }
    std::int32_t a = read_number();
    std::int32_t b = read_number();
    if (pending != 0) {
        return halt(where::ends);
    }
    const Answer answer = distances(m, a, b);
    write_line(answer.moves);
    if (pending != 0) {
        return halt(answer.where);
    }
    flush();
    if (pending != 0) {
        return halt(where::close);
    }
    return 0;
}

int run(const Console& c) {
    return run(c, fastest_kernels());
}

std::int32_t answer(const Instance& instance) {
    kernels = &fastest_kernels();
    for (int g = 0; g < instance.groups; ++g) {
        std::memcpy(sets[g].words, instance.sets[g], sizeof sets[g].words);
    }
    return distances(instance.groups, instance.start, instance.end).moves;
}

void plain_shortest_paths(Distances& d, int nodes) {
    floyd_warshall<Plain>(d, nodes);
}

// A write that moves nothing and reports nothing stands for EIO, the
// system's code for an I/O error.
constexpr long no_progress = 5;

long write_all(const Console& c, int stream, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const long wrote = c.write(c.context, stream, bytes, size);
        if (wrote <= 0) {
            return wrote < 0 ? -wrote : no_progress;
        }
        bytes += wrote;
        size -= static_cast<std::size_t>(wrote);
    }
    return 0;
}

Answered last_answered() {
    Answered a;
    a.groups = answered_groups;
    a.start = answered_start;
    a.end = answered_end;
    a.holds = [](int node, int element) {
        const auto e = static_cast<std::uint32_t>(element);
        return (sets[node - 1].words[e / 64U] >> (e % 64U) & 1U) != 0;
    };
    a.distance = [](int from, int to) {
        const std::uint8_t d = dist[from - 1][to - 1];
        return d == INF ? -1 : static_cast<int>(d);
    };
    return a;
}

} // namespace grpdist
