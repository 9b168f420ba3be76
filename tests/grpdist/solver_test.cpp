// grpdist's whole run on a console in memory: the shared cases with every
// read size and every kernel table that this CPU can run, each table
// against the plain program and the answers against the reference solver,
// and the failures that only a console of our own can stage.
#include "cases.h"
#include "draws.h"
#include "instances.h"
#include "memory_console.h"
#include "reference.h"
#include "text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <vector>

using testing_support::MemoryConsole;
using testing_support::solve;

namespace {

// Every input is also fed in these read sizes; the answer must not change.
const std::size_t chunks[] = {1, 2, 7, 127, 128, 129, 1 << 20};

std::string error_line(int code, const char* where) {
    char line[40];
    (void)std::snprintf(line, sizeof line, "Runtime error %03d at %s.\r\n", code, where);
    return line;
}

constexpr const char* at_ends = "0001:0118";

} // namespace

TEST(Cases, EveryReadSizeAndEveryKernelTable) {
    // The faults that a console in memory can stage are played; the others
    // are for the runners of the systems that have them.
    cases::play_all(GRPDIST_CASES, "the console in memory", [](const cases::Case& c) {
        MemoryConsole console;
        console.input = c.input;
        bool write_fails = false;
        switch (c.fault.kind) {
        case cases::FaultKind::none:
            break;
        case cases::FaultKind::read_error:
            console.read_error = c.fault.code;
            break;
        case cases::FaultKind::device_write_error:
            console.device = true;
            [[fallthrough]];
        case cases::FaultKind::write_error:
            write_fails = true;
            console.write_error = c.fault.code;
            break;
        case cases::FaultKind::critical_read:
        case cases::FaultKind::critical_write:
        case cases::FaultKind::keyboard_break:
        case cases::FaultKind::disk_full:
            return cases::Played::cannot;
        }
        for (std::size_t chunk : chunks) {
            for (const grpdist::Kernels& kernels : grpdist::kernel_tables()) {
                console.chunk = chunk;
                console.write_fails = write_fails;
                auto got = console.solve(&kernels);
                EXPECT_EQ(cases::shown(got.output), cases::shown(c.output))
                    << "line " << c.line << ", reads of " << chunk << ", " << kernels.name;
                EXPECT_EQ(got.status, c.status)
                    << "line " << c.line << ", reads of " << chunk << ", " << kernels.name;
            }
        }
        return cases::Played::yes;
    });
}

namespace {

// Whether every kernel table gives `input` the outcome of the plain one.
void expect_every_table_as_plain(const std::string& input, std::size_t chunk,
                                 const std::string& what) {
    const auto plain = solve(input, chunk, &grpdist::plain_kernels);
    for (const grpdist::Kernels& kernels : grpdist::kernel_tables()) {
        const auto got = solve(input, chunk, &kernels);
        ASSERT_EQ(got.output, plain.output) << what << ", " << kernels.name;
        ASSERT_EQ(got.status, plain.status) << what << ", " << kernels.name;
    }
}

} // namespace

TEST(KernelTables, AgreeWithThePlainProgramOnLongInstances) {
    // Long runs of plain values are what the fast paths take; values of
    // every length, the odd sign, "$", end-of-file mark or stray byte,
    // and every separator send them back to the full reader.
    testing_support::Draws next(12345);
    const std::string separators = std::string(" \t\n\r\0\x01\x1f ", 8) + "    ";
    for (int instance = 0; instance < 300; ++instance) {
        const std::uint32_t groups = 1 + next(4);
        std::string input = "5 " + std::to_string(groups);
        for (std::uint32_t g = 0; g < groups; ++g) {
            const std::uint32_t k = next(600);
            input += " " + std::to_string(k);
            for (std::uint32_t i = 0; i < k; ++i) {
                input += separators[next(static_cast<std::uint32_t>(separators.size()))];
                const std::uint32_t kind = next(1000);
                if (kind == 0) {
                    input += "+7";
                } else if (kind == 1) {
                    input += "$1F";
                } else if (kind == 2 && instance % 10 == 0) {
                    input += "\x1a";
                } else if (kind == 3 && instance % 10 == 1) {
                    input += "1x";
                } else {
                    const std::uint32_t digits = 1 + (next(8) == 0 ? next(10) : next(3));
                    for (std::uint32_t d = 0; d < digits; ++d) {
                        input += static_cast<char>('0' + next(10));
                    }
                }
            }
        }
        input += " " + std::to_string(next(256)) + " " + std::to_string(next(256));
        for (std::size_t chunk : {std::size_t{128}, std::size_t{1} << 20}) {
            expect_every_table_as_plain(input, chunk,
                                        "instance " + std::to_string(instance) + ", reads of " +
                                            std::to_string(chunk));
        }
    }
}

TEST(KernelTables, AgreeWithThePlainProgramOnEachElement) {
    // One group of plain values of one to nine digits, then a start value
    // from the group and an end value that may or may not be in it: the
    // answer is 0 exactly when the end value's element was read into the
    // group, so a value that the fast paths read wrong shows.
    testing_support::Draws next(99);
    for (int instance = 0; instance < 3000; ++instance) {
        const std::uint32_t k = 1 + next(40);
        std::string input = "5 1 " + std::to_string(k);
        std::string first;
        for (std::uint32_t i = 0; i < k; ++i) {
            std::string value;
            const std::uint32_t digits = 1 + next(9);
            for (std::uint32_t d = 0; d < digits; ++d) {
                value += static_cast<char>('0' + next(10));
            }
            input += (next(4) == 0 ? "\n" : " ") + value;
            if (i == 0) {
                first = value;
            }
        }
        input += " " + first + " " + std::to_string(next(1000));
        expect_every_table_as_plain(input, 128, input);
    }
}

TEST(Answers, AreTheLengthsOfShortestRoutes) {
    // Instances from nearly no overlaps to nearly all, and chains, whose
    // routes are the longest, answered against the reference solver's
    // breadth-first search.
    testing_support::Draws next(7);
    for (int round = 0; round < 400; ++round) {
        const int groups = round % 4 == 0 ? 100 : static_cast<int>(next(101));
        const bool chain = round % 7 == 0;
        // Few elements to draw from make many overlaps.
        const std::uint32_t elements = std::array<std::uint32_t, 5>{
            2000, 600, 250, 120, 40}[static_cast<std::size_t>(round % 5)];
        std::string input = "5 " + std::to_string(groups);
        for (int g = 0; g < groups; ++g) {
            std::vector<std::uint32_t> set;
            if (chain) {
                set = {static_cast<std::uint32_t>(g), static_cast<std::uint32_t>(g) + 1};
            } else {
                for (std::uint32_t k = next(4); k > 0; --k) {
                    set.push_back(next(elements));
                }
            }
            input += " " + std::to_string(set.size());
            for (std::uint32_t e : set) {
                input += " " + std::to_string(e);
            }
        }
        const std::uint32_t a = chain ? 0 : next(elements);
        const std::uint32_t b = chain ? static_cast<std::uint32_t>(groups) : next(elements);
        input += " " + std::to_string(a) + " " + std::to_string(b);

        std::size_t at = 0;
        const auto answer = reference::answer(
            [&] { return at < input.size() ? static_cast<unsigned char>(input[at++]) : -1; });
        ASSERT_TRUE(answer.has_value()) << input;
        for (const grpdist::Kernels& kernels : grpdist::kernel_tables()) {
            ASSERT_EQ(solve(input, 1 << 20, &kernels).output, std::to_string(*answer) + "\r\n")
                << "round " << round << ", " << kernels.name << ": " << input;
        }
    }
}

TEST(Reader, EveryByteHasItsClass) {
    // "0 0 7" BYTE "7 7": a separator leaves the ends 7 and 7, the end-of-file
    // mark leaves the end value 0, a digit makes one number of three digits,
    // and any other byte makes a malformed token.
    for (int byte = 0; byte < 256; ++byte) {
        std::string input = "0 0 7";
        input += static_cast<char>(byte);
        input += "7 7";
        auto got = solve(input);
        if (byte <= 32 && byte != 26) {
            EXPECT_EQ(got.output, "0\r\n") << "byte " << byte;
        } else if (byte == 26 || (byte >= '0' && byte <= '9')) {
            EXPECT_EQ(got.output, "-1\r\n") << "byte " << byte;
        } else {
            EXPECT_EQ(got.output, error_line(106, at_ends)) << "byte " << byte;
        }
    }
}

TEST(Output, ShortWritesAreCompleted) {
    for (bool device : {false, true}) {
        MemoryConsole console;
        console.input = testing_support::chain(100);
        console.device = device;
        console.most_written = 1;
        EXPECT_EQ(console.solve().output, "99\r\n");
        console.input = "x";
        EXPECT_EQ(console.solve().output, error_line(106, "0001:0034"));
    }
}

TEST(Run, StartsAfreshAfterAnyOutcome) {
    // The tables are static; a second instance must not see the first.
    EXPECT_EQ(solve(testing_support::chain(100)).output, "99\r\n");
    EXPECT_EQ(solve("5 1 x").status, 106);
    EXPECT_EQ(solve("5 2 1 1 1 2 1 2").output, "-1\r\n");
    EXPECT_EQ(solve("5 1 2 7 9 7 9").output, "0\r\n");
    // Nor what the first left in the buffer past its data: here the
    // end-of-file mark, which the second's short reads never overwrite.
    for (const grpdist::Kernels& kernels : grpdist::kernel_tables()) {
        EXPECT_EQ(solve("0 0 1 1\x1a", 1 << 20, &kernels).output, "0\r\n") << kernels.name;
        EXPECT_EQ(solve("0 1 9 1 2 3 4 5 6 7 8 9 5 5", 7, &kernels).output, "0\r\n")
            << kernels.name;
    }
}

TEST(Text, WritesEveryNumberInOneWay) {
    // Counts of 64 bits, past what 32 bits hold; widths of zeros; and
    // hexadecimal in either case; a name's bytes below 32 and byte 127
    // escaped, the two digits in their order.
    const struct {
        void (*write)(grpdist::Text& out);
        const char* shown;
    } rows[] = {
        {[](grpdist::Text& out) { out << std::int64_t{4294967296}; }, "4294967296"},
        {[](grpdist::Text& out) { out << std::int64_t{-4294967297}; }, "-4294967297"},
        {[](grpdist::Text& out) { out << INT64_MIN; }, "-9223372036854775808"},
        {[](grpdist::Text& out) { out << INT64_MAX; }, "9223372036854775807"},
        {[](grpdist::Text& out) { out.padded(7, 3); }, "007"},
        {[](grpdist::Text& out) { out.padded(106, 3); }, "106"},
        {[](grpdist::Text& out) { out.padded(1234, 3); }, "1234"},
        {[](grpdist::Text& out) { out.hex(0x1B, 2); }, "1B"},
        {[](grpdist::Text& out) { out.hex(0xC5, 4); }, "00C5"},
        {[](grpdist::Text& out) { out.hex(0xABCDEF0123456789U, 1, true); }, "abcdef0123456789"},
        {[](grpdist::Text& out) { out.name("a\rb\x7f\x1b\n\t"); }, R"(a\rb\x7F\x1B\n\t)"},
    };
    for (const auto& row : rows) {
        testing_support::MemoryConsole console;
        const auto got = console.play([&row](const grpdist::Console& c) {
            grpdist::Text out(c, grpdist::standard_output);
            row.write(out);
            return static_cast<int>(out.flush());
        });
        EXPECT_EQ(got.output, row.shown);
        EXPECT_EQ(got.status, 0) << row.shown;
    }
}
