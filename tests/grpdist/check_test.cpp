// The check's quick reading of plain members against its plain reading of
// every number through the tokenizer: the same reports and status, and
// the same findings for --overview, --explain and --make, on the shared
// cases and on random texts of every kind of slip, read in pieces of
// several sizes.
#include "cases.h"
#include "draws.h"
#include "memory_console.h"
#include "setters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing_support::MemoryConsole;

namespace {

// Everything that an inspection found, as text.
std::string shown(const grpdist::Findings& f) {
    std::string text = std::to_string(f.slips) + " " + std::to_string(f.kinds) + " " +
                       std::to_string(f.stopped) + " " + std::to_string(f.error) + " " +
                       std::to_string(static_cast<int>(f.stop)) + " " + std::to_string(f.failure) +
                       " " + std::to_string(f.groups) + " " + std::to_string(f.values) + " " +
                       std::to_string(f.sized) + " " + std::to_string(f.least_size) + " " +
                       std::to_string(f.most_size) + " " + std::to_string(f.wide_lost) + " ";
    for (const bool b :
         {f.empty_group, f.repeated_element, f.hex_number, f.negative_size, f.eof_mark,
          f.missing_numbers, f.long_token, f.control_byte, f.text_after_end, f.wrapped_value}) {
        text += b ? "1" : "0";
    }
    const auto set = [&text](const grpdist::format::Elements& e) {
        for (const std::uint64_t w : e.words) {
            text += " " + std::to_string(w);
        }
    };
    text += " " + std::to_string(f.instance.groups) + " " + std::to_string(f.instance.start) + " " +
            std::to_string(f.instance.end);
    for (int g = 0; g < f.instance.groups; ++g) {
        set(f.instance.sets[g]);
        set(f.plain[g]);
        set(f.wide_meets[g]);
    }
    set(f.start_whole);
    set(f.end_whole);
    return text;
}

// What each way that the check reads says of `input`, read in pieces of
// `chunk` bytes: its reports and status, and what an inspection finds,
// reading on and as a run reads.
std::string everything(const std::string& input, std::size_t chunk) {
    static grpdist::Findings found;
    std::string all;
    MemoryConsole console;
    console.input = input;
    console.chunk = chunk;
    for (const grpdist::Rules rules :
         {grpdist::Rules{}, grpdist::Rules{.strict = true}, grpdist::Rules{.accepted = ~0U}}) {
        const auto checked =
            console.play([&](const grpdist::Console& c) { return grpdist::check(c, "in", rules); });
        all += std::to_string(checked.status) + checked.errors + "|";
        for (const grpdist::Reach reach : {grpdist::Reach::on, grpdist::Reach::as_run}) {
            (void)console.play([&](const grpdist::Console& c) {
                grpdist::inspect(c, found, reach, rules);
                return 0;
            });
            all += shown(found) + "|";
        }
    }
    return all;
}

// A random text of numbers in every form the reader meets, and what
// stands between them.
std::string random_text(testing_support::Draws& draw) {
    const char* const gaps[] = {" ", " ", " ", "  ", "\n", "\r\n", "\t", "\x01", "\x1a", ""};
    std::string text;
    const int numbers = static_cast<int>(draw(40));
    for (int i = 0; i < numbers; ++i) {
        std::string number;
        switch (draw(9)) {
        case 0:
            number = std::to_string(draw(1000));
            break;
        case 1:
            number = std::string(draw(3), '0') + std::to_string(draw(300));
            break;
        case 2:
            number = std::string(30 + draw(40), '0') + std::to_string(draw(9));
            break;
        case 3:
            number = "-" + std::to_string(draw(3));
            break;
        case 4:
            number = "$" + std::to_string(draw(100));
            break;
        case 5:
            number = "x";
            break;
        default:
            number = std::to_string(draw(256));
            break;
        }
        text += number + gaps[draw(sizeof gaps / sizeof gaps[0])];
    }
    // Mostly a group count and sizes that the numbers fit.
    return draw(3) == 0 ? text : "5 2 3 " + text;
}

} // namespace

TEST(Check, ReadsMembersAtOnceAsItReadsThemOneByOne) {
    std::vector<std::string> inputs;
    cases::play_all(GRPDIST_CASES, "the check's comparison", [&](const cases::Case& c) {
        inputs.push_back(c.input);
        return cases::Played::yes;
    });
    testing_support::Draws draw(12);
    for (int i = 0; i < 400; ++i) {
        inputs.push_back(random_text(draw));
    }
    for (const std::string& input : inputs) {
        for (const std::size_t chunk : {std::size_t{1}, std::size_t{3}, std::size_t{1} << 20}) {
            grpdist::read_members_at_once(false);
            const std::string plain = everything(input, chunk);
            grpdist::read_members_at_once(true);
            EXPECT_EQ(everything(input, chunk), plain) << cases::shown(input) << ", " << chunk;
        }
    }
}
