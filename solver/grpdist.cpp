#include "grpdist.h"

#include "kernels.h"

#include <array>
#include <bit>
#include <cstring>

namespace grpdist {

namespace {

constexpr int max_groups = 100;
constexpr int max_nodes = max_groups + 2;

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

// Node g of the overlap graph is sets[g - 1] and dist[g - 1]: nodes 1 to M
// are the groups, M + 1 the start value and M + 2 the end value. The rows
// of dist are padded for vector code, and the padding is never looked at.
ElementSet sets[max_nodes];
alignas(32) std::uint8_t dist[max_nodes][row_size];

// A text stream over the console, with a buffer of 128 bytes. The buffer
// has room beyond them for the wide scans, which may read past the data.
constexpr std::size_t buffer_size = 128;
struct Stream {
    std::array<unsigned char, buffer_size + scan_reach> buffer;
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

// Whether the fast paths may take what they can; with false, everything
// goes through the full reader and the plain matrix build, which the
// differential tests compare them with.
bool fast = true;

void add(ElementSet& set, std::int32_t value) {
    grpdist::add(set, static_cast<std::uint32_t>(value));
}

bool overlap(const ElementSet& x, const ElementSet& y) {
    return ((x[0] & y[0]) | (x[1] & y[1]) | (x[2] & y[2]) | (x[3] & y[3])) != 0;
}

// The refill of fill(), apart from the test that almost always finds a
// byte.
[[gnu::noinline]] bool refill() {
    if (in.ended || pending != 0) {
        return false;
    }
    long got = console->read(console->context, in.buffer.data(), buffer_size);
    if (got <= 0) {
        in.ended = true;
        pending = static_cast<std::int32_t>(-got);
        return false;
    }
    in.start = 0;
    in.end = static_cast<std::size_t>(got);
    return true;
}

// Makes a byte of input available unless the input has ended or failed.
inline bool fill() {
    return in.start < in.end || refill();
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
    unsigned char c = 0;
    for (;;) {
        if (!fill()) {
            return 0;
        }
        c = in.buffer[in.start];
        if (c > ' ') {
            break;
        }
        if (c == end_of_file_mark) {
            return 0;
        }
        ++in.start;
    }
    std::array<unsigned char, 32> token{};
    std::size_t size = 0;
    do {
        token[size++] = c;
        ++in.start;
        if (size == token.size() || !fill()) {
            break;
        }
        c = in.buffer[in.start];
    } while (c > ' ');
    if (pending != 0) {
        return 0;
    }
    // Up to nine plain digits cannot pass the range: no check is needed.
    if (size <= 9) {
        std::int32_t value = 0;
        std::size_t i = 0;
        while (i < size && token[i] >= '0' && token[i] <= '9') {
            value = value * 10 + (token[i++] - '0');
        }
        if (i == size) {
            return value;
        }
    }
    std::int32_t value = 0;
    if (!convert(token.data(), size, value)) {
        pending = malformed_number;
        return 0;
    }
    return value;
}

// Eight bytes from p on as one number, the first in the lowest byte, on
// every CPU.
std::uint64_t little_endian(const unsigned char* p) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    if constexpr (std::endian::native == std::endian::big) {
        word = __builtin_bswap64(word);
    }
    return word;
}

// The elements that the wide scan met in the current group, a byte each.
alignas(32) unsigned char seen[256];
bool seen_any = false;

// The fast path of the group values: what scan_wide takes, where the CPU
// lets it, else one value after another here, where a value is in plain
// decimal and ends inside the buffer. One to eight digits cannot pass the
// range of a value, so the full reader's checks have nothing to find;
// everything else (a sign, "$", more digits, a token across the end of the
// buffer, the end-of-file mark) is left to the full reader.
std::int32_t scan(ElementSet& set, std::int32_t most) {
    // Where the wide scan works, what it leaves goes to the full reader:
    // this one could take at most a value before an end-of-file mark. For
    // a few values the wide scan's set-up costs more than it saves.
    const std::int32_t wide =
        most > 4 ? scan_wide(in.buffer.data(), in.start, in.end, seen, most) : -1;
    if (wide >= 0) {
        seen_any = seen_any || wide > 0;
        return wide;
    }
    const unsigned char* data = in.buffer.data();
    std::size_t at = in.start;
    std::int32_t taken = 0;
    for (; taken < most; ++taken) {
        std::size_t p = at;
        while (p < in.end && data[p] <= ' ' && data[p] != end_of_file_mark) {
            ++p;
        }
        if (p >= in.end) {
            break;
        }
        // Each byte of the word, less '0': 0 to 9 for a digit. A byte of
        // 10 or more gets its top bit set by the sum; a carry out of it
        // spoils only the bytes above it, past the first non-digit.
        const std::uint64_t digits = little_endian(data + p) ^ 0x3030303030303030U;
        const std::uint64_t others =
            ((digits + 0x7676767676767676U) | digits) & 0x8080808080808080U;
        const auto size = static_cast<unsigned>(std::countr_zero(others)) / 8U;
        if (size == 0 || size == 8 || p + size >= in.end || data[p + size] > ' ') {
            break;
        }
        grpdist::add(set, static_cast<std::uint32_t>(joined_digits(digits, size)));
        at = p + size;
    }
    in.start = at;
    return taken;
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

// Writes `value` in decimal at `to`, with at least `width` digits (zeros in
// front), and returns the end. No library formatting is needed, so the
// solver builds where there is none.
unsigned char* decimal(unsigned char* to, std::int32_t value, int width = 1) {
    std::uint32_t magnitude =
        value < 0 ? 0U - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    std::array<unsigned char, 10> digits{};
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
    unsigned char* first = out.buffer.data() + out.end;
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
int halt(Where where) {
    std::int32_t code = pending;
    std::array<unsigned char, 40> line{};
    unsigned char* end = text(line.data(), "Runtime error ");
    end = decimal(end, code, 3);
    end = text(end, " at ");
    end = text(end, locations[static_cast<std::size_t>(where)]);
    end = text(end, ".\r\n");
    const auto size = static_cast<std::size_t>(end - line.data());
    std::size_t done = 0;
    while (done < size) {
        long wrote = console->write(console->context, line.data() + done, size - done);
        if (wrote <= 0) {
            break;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return code;
}

static_assert(max_nodes <= row_size);

bool has(const NodeSet& nodes, int n) {
    return (nodes[static_cast<std::size_t>(n) / 64U] >> (n % 64) & 1U) != 0;
}

// Which of the nodes being joined hold element e: holders[e].
NodeSet holders[256];

// Joins the nodes in `few` among themselves, element by element: the nodes
// that share an element with node n are those that hold one of its
// elements. Their rows are set whole, INF wherever nothing joins them.
void join_by_elements(int nodes, const NodeSet& few) {
    for (auto& h : holders) {
        h = {};
    }
    for (int n = 0; n < nodes; ++n) {
        if (!has(few, n)) {
            continue;
        }
        for (std::uint32_t word = 0; word < 4; ++word) {
            for (std::uint64_t bits = sets[n][word]; bits != 0; bits &= bits - 1) {
                auto e = word * 64U + static_cast<std::uint32_t>(std::countr_zero(bits));
                holders[e][static_cast<std::size_t>(n) / 64U] |= std::uint64_t{1} << (n % 64);
            }
        }
    }
    for (int n = 0; n < nodes; ++n) {
        if (!has(few, n)) {
            continue;
        }
        NodeSet joined{};
        for (std::uint32_t word = 0; word < 4; ++word) {
            for (std::uint64_t bits = sets[n][word]; bits != 0; bits &= bits - 1) {
                auto e = word * 64U + static_cast<std::uint32_t>(std::countr_zero(bits));
                joined[0] |= holders[e][0];
                joined[1] |= holders[e][1];
            }
        }
        std::memset(dist[n], INF, row_size);
        for (std::size_t half = 0; half < 2; ++half) {
            for (std::uint64_t bits = joined[half]; bits != 0; bits &= bits - 1) {
                dist[n][half * 64 + static_cast<std::size_t>(std::countr_zero(bits))] = 1;
            }
        }
    }
}

// Tests node i against every node in `others`, one overlap test each.
void join_by_tests(int i, const NodeSet& others) {
    if (join_wide(sets, dist, i, others)) {
        return;
    }
    for (std::size_t half = 0; half < 2; ++half) {
        for (std::uint64_t bits = others[half]; bits != 0; bits &= bits - 1) {
            const std::size_t j = half * 64 + static_cast<std::size_t>(std::countr_zero(bits));
            dist[i][j] = dist[j][i] = overlap(sets[i], sets[j]) ? 1 : INF;
        }
    }
}

// How many element values each node was given (the two ends one each):
// at least as many as it has elements.
std::int32_t given[max_nodes];

// Joins every pair of nodes whose sets overlap. Nodes given a few values
// are joined among themselves element by element, which costs little for
// them; every pair with a larger node is tested, once.
void join(int nodes) {
    constexpr int few_values = 8;
    NodeSet few{};
    NodeSet many{};
    for (int n = 0; n < nodes; ++n) {
        (given[n] <= few_values ? few : many)[static_cast<std::size_t>(n) / 64U] |= std::uint64_t{1}
                                                                                    << (n % 64);
    }
    join_by_elements(nodes, few);
    const NodeSet all = nodes_below(nodes);
    for (int n = 0; n < nodes; ++n) {
        // A large node with every later one; a small one with the later
        // large ones.
        const NodeSet before = nodes_below(n + 1);
        NodeSet later = {all[0] & ~before[0], all[1] & ~before[1]};
        if (!has(many, n)) {
            later[0] &= many[0];
            later[1] &= many[1];
        }
        join_by_tests(n, later);
    }
}

void join_by_overlaps(int nodes) {
    for (int i = 0; i < nodes; ++i) {
        for (int j = i + 1; j < nodes; ++j) {
            dist[i][j] = dist[j][i] = overlap(sets[i], sets[j]) ? 1 : INF;
        }
    }
}

void build(int nodes, std::int32_t a, std::int32_t b) {
    if (fast) {
        join(nodes);
    } else {
        join_by_overlaps(nodes);
    }
    for (int i = 0; i < nodes; ++i) {
        dist[i][i] = 0;
    }
    // The two ends hold one element each; joining them when only the low 8
    // bits of their values agree would skip the groups altogether.
    int start = nodes - 2;
    int finish = nodes - 1;
    dist[start][finish] = dist[finish][start] = a == b ? 1 : INF;
}

} // namespace

int run(const Console& c, bool exact) {
    fast = !exact;
    console = &c;
    in.start = in.end = 0;
    in.ended = false;
    out.end = 0;
    pending = 0;
    // A run that stopped inside a group may have left marks.
    if (seen_any) {
        std::memset(seen, 0, sizeof seen);
        seen_any = false;
    }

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
            if (fast) {
                i += scan(sets[g], k - i);
                if (i == k) {
                    break;
                }
            }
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
        if (seen_any) {
            join_seen(seen, sets[g]);
            seen_any = false;
        }
        given[g] = k;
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
    given[m] = given[m + 1] = 1;
    build(nodes, a, b);
    shortest_paths(dist, nodes);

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
