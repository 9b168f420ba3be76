// grpdist, top to bottom: the input stream and its number reader, the
// instance read into sets of elements by the walk of format.h, the overlap
// matrix, the shortest-path pass, the answer, and the run-time error line.
// The two steps that have faster forms, the scan of a large group's values
// and the shortest-path pass, come from the kernel table that run() is
// given.
#include "grpdist.h"

#include "kernels.h"

#include <bit>
#include <cstring>

namespace grpdist {

namespace {

using format::Elements;
using format::malformed_number;
using format::Stop;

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

// Where the run reads and writes, and the kernel table it takes.
const Console* io;
const Kernels* table;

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
constexpr std::size_t buffer_size = format::read_size;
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
    long got = io->read(io->context, in.buffer, buffer_size);
    if (got <= 0) {
        in.ended = true;
        pending = static_cast<std::int32_t>(-got);
        return false;
    }
    in.start = 0;
    in.end = static_cast<std::size_t>(got);
    return true;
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

// ---- The groups

// The instance that the run read, or answer() was given; node g of the
// overlap graph is sets[g - 1]: nodes 1 to M are the groups, M + 1 the
// start value and M + 2 the end value.
Instance instance;

// The elements that a scan met in the current group, a byte each.
unsigned char seen[format::elements];

// Adds the elements that a scan marked to `set`, and clears the marks. Eight
// marks, bytes of 0 or 1 with the first in the lowest byte, times the
// multiplier put mark k at bit 49 + k, and no other product reaches those
// bits.
void add_marks(Elements& set) {
    for (std::size_t e = 0; e < sizeof seen; e += 8) {
        std::uint64_t eight = 0;
        std::memcpy(&eight, seen + e, sizeof eight);
        if constexpr (std::endian::native == std::endian::big) {
            eight = __builtin_bswap64(eight);
        }
        set.add_eight(static_cast<unsigned>(e), eight * 0x2040810204081U >> 49U);
    }
    std::memset(seen, 0, sizeof seen);
}

// The run's reader of the instance (format::walk): the numbers one by one,
// and a large group's values by the scan of the kernels where they have
// one, which takes what it can straight from the buffer and leaves the
// rest, and everything that is not a plain value of up to eight digits, to
// the number reader. Any error stops the walk.
struct Reader {
    bool scanning = false;

    static bool number(format::Field /*field*/, std::int32_t& value) {
        value = read_number();
        return pending == 0;
    }
    static void group_count_refused(std::int32_t /*m*/) { pending = format::too_many_groups; }
    // For a few values a scan's set-up costs more than it saves.
    void begin_members(std::int32_t k) { scanning = table->scan != nullptr && k > 4; }
    [[nodiscard]] std::int32_t scan(std::int32_t most) const {
        return scanning ? table->scan(in.buffer, in.start, in.end, seen, most) : 0;
    }
    void end_members(Elements& set) const {
        if (scanning) {
            add_marks(set);
        }
    }
    // Once the input has ended, or the end-of-file mark stands in front of
    // it, every further number reads as 0.
    static bool exhausted() {
        return in.ended || (in.start < in.end && in.buffer[in.start] == format::end_of_file);
    }
    static void member(const Elements& /*set*/, std::int32_t /*value*/) {}
};

// ---- The overlap matrix and the shortest paths

// The distances between nodes (kernels.h): node g is row and column g - 1.
Distances dist;

// Joins every two nodes whose sets share an element. The two ends hold one
// element each; joining them when only the low 8 bits of their values
// agree would skip the groups altogether, so they are joined when their
// values are equal.
void build(int nodes, std::int32_t a, std::int32_t b) {
    const Elements* sets = instance.sets;
    for (int i = 0; i < nodes; ++i) {
        dist.row[i][i] = 0;
        for (int j = i + 1; j < nodes; ++j) {
            dist.row[i][j] = dist.row[j][i] = sets[i].overlaps(sets[j]) ? 1 : INF;
        }
    }
    const int start = nodes - 2;
    const int finish = nodes - 1;
    dist.row[start][finish] = dist.row[finish][start] = a == b ? 1 : INF;
}

// Every table of the program fits one 64 KiB data segment, so that the
// solver also builds for machines whose data is addressed in such segments.
static_assert(sizeof(instance) + sizeof(dist) + sizeof(in) + sizeof(out) + sizeof(seen) <= 65536);

// ---- The output

// Writes out what the output buffer holds.
void flush() {
    if (pending == 0 && out.end > 0) {
        pending = static_cast<std::int32_t>(write_all(*io, standard_output, out.buffer, out.end));
    }
    out.end = 0;
}

// Writes `value` in decimal at `to`, with at least `width` digits (zeros in
// front), and returns the end. The solver lies below the streams layer,
// whose Text writes every other number, and the DOS program has room for
// this loop alone, not for a writer that buffers: so the answer line and
// the error line have their own.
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
    if (io->output_is_device) {
        flush();
    }
}

// Ends the program with the run-time error line for the pending error,
// naming the statement at `location`, and returns the exit status. Nothing
// of an answer can be waiting in the output buffer here: the only errors
// after the answer are failures to write it.
int fail_at(const char* location) {
    std::int32_t code = pending;
    unsigned char line[40] = {};
    unsigned char* end = text(line, "Runtime error ");
    end = decimal(end, code, 3);
    end = text(end, " at ");
    end = text(end, location);
    end = text(end, ".\r\n");
    // Where this write fails too, nothing is left to report it on.
    (void)write_all(*io, standard_output, line, static_cast<std::size_t>(end - line));
    return code;
}

// The answer, and the statement that writes it.
struct Answer {
    std::int32_t moves;
    const char* where;
};

// The distance phase, on the groups of `instance`, from its start to its
// end. (Inlined, as a call of its own would cost the DOS program's segment
// more.)
[[gnu::always_inline]] inline Answer distances() {
    const int m = instance.groups;
    const std::int32_t a = instance.start;
    const std::int32_t b = instance.end;
    instance.sets[m] = {};
    instance.sets[m].add(format::element_of(a));
    instance.sets[m + 1] = {};
    instance.sets[m + 1].add(format::element_of(b));
    const int nodes = m + 2;
    build(nodes, a, b);
    table->shortest_paths(dist, nodes);

    const std::int32_t d = dist.row[m][m + 1];
    if (d >= INF) {
        return {-1, where::none_found};
    }
    if (a == b) {
        return {0, where::same};
    }
    return {d - 2, where::moves};
}

// Writes the answer to the instance read, and closes the output: the exit
// status.
[[gnu::always_inline]] inline int write_answer() {
    const Answer answer = distances();
    write_line(answer.moves);
    if (pending != 0) {
        return fail_at(answer.where);
    }
    flush();
    if (pending != 0) {
        return fail_at(where::close);
    }
    return 0;
}

// The statement that a walk stopped in.
const char* statement(Stop stop) {
    switch (stop) {
    case Stop::counts:
        return where::counts;
    case Stop::group_count:
        return where::groups;
    case Stop::size:
        return where::group_size;
    case Stop::member:
        return where::value;
    case Stop::ends:
    case Stop::none:
        break;
    }
    return where::ends;
}

// Starts a run on `console` with `kernels`: nothing of an earlier one is
// left.
void begin(const Console& console, const Kernels& kernels) {
    io = &console;
    table = &kernels;
    in.start = in.end = 0;
    in.ended = false;
    out.end = 0;
    pending = 0;
}

} // namespace

// ---- The program

int run(const Console& console, const Kernels& kernels) {
    begin(console, kernels);
    // A run that stopped inside a group may have left marks.
    std::memset(seen, 0, sizeof seen);
    Reader reader;
    const Stop stop = format::walk(reader, instance);
    if (stop != Stop::none) {
        return fail_at(statement(stop));
    }
    return write_answer();
}

int run(const Console& console) {
    return run(console, fastest_kernels());
}

int answer_line(const Console& console, const Instance& read) {
    begin(console, fastest_kernels());
    instance = read;
    return write_answer();
}

int error_line(const Console& console, Stop stop, std::int32_t code) {
    begin(console, fastest_kernels());
    pending = code;
    return fail_at(statement(stop));
}

Answered answer(const Instance& read) {
    table = &fastest_kernels();
    instance = read;
    Answered a;
    a.moves = distances().moves;
    a.groups = read.groups;
    a.start = read.start;
    a.end = read.end;
    static_assert(Answered::no_way == INF);
    for (int i = 0; i < read.groups + 2; ++i) {
        std::memcpy(a.steps[i], dist.row[i], sizeof a.steps[i]);
    }
    return a;
}

namespace {

// A write that moves nothing and reports nothing stands for EIO, the
// system's code for an I/O error.
constexpr long no_progress = 5;

long first_failure = 0;

} // namespace

long write_all(const Console& console, int stream, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const long wrote = console.write(console.context, stream, bytes, size);
        if (wrote <= 0) {
            const long failed = wrote < 0 ? -wrote : no_progress;
            if (first_failure == 0) {
                first_failure = failed;
            }
            return failed;
        }
        bytes += wrote;
        size -= static_cast<std::size_t>(wrote);
    }
    return 0;
}

long failed_write() {
    return first_failure;
}

} // namespace grpdist
