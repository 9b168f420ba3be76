// grpdist --make in the process, on consoles in memory: each feature from
// several seeds, every set of up to four features made or refused, the
// targets met and the features left out not reached, and instances drawn
// with no feature named, each read back as --overview and --check read
// it, and by the tests' own reader.
#include "feature-table.h"
#include "memory_console.h"
#include "plan.h"
#include "reference.h"
#include "setters.h"
#include "wrongs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using testing_support::MemoryConsole;

namespace {

// The pairs of features that no instance reaches, as this test knows them.
const std::vector<std::pair<std::string, std::string>> refused_pairs = {
    {"no-groups", "one-group"},
    {"no-groups", "100-groups"},
    {"no-groups", "empty-group"},
    {"no-groups", "full-group"},
    {"no-groups", "repeated-element"},
    {"no-groups", "element-0"},
    {"no-groups", "element-255"},
    {"no-groups", "no-route"},
    {"no-groups", "same-group"},
    {"no-groups", "answer-1"},
    {"no-groups", "through-every-group"},
    {"no-groups", "tied-routes"},
    {"no-groups", "largest"},
    {"no-groups", "start-in-several"},
    {"no-groups", "end-in-several"},
    {"no-groups", "negative-size"},
    {"one-group", "100-groups"},
    {"one-group", "no-route"},
    {"one-group", "answer-1"},
    {"one-group", "through-every-group"},
    {"one-group", "tied-routes"},
    {"one-group", "largest"},
    {"one-group", "start-in-several"},
    {"one-group", "end-in-several"},
    {"empty-group", "through-every-group"},
    {"empty-group", "largest"},
    {"full-group", "start-unheld"},
    {"full-group", "end-unheld"},
    {"full-group", "no-route"},
    {"full-group", "answer-1"},
    {"full-group", "through-every-group"},
    {"start-is-end", "no-route"},
    {"start-is-end", "same-group"},
    {"start-is-end", "answer-1"},
    {"start-is-end", "through-every-group"},
    {"start-is-end", "tied-routes"},
    {"start-is-end", "equal-elements"},
    {"start-unheld", "no-route"},
    {"start-unheld", "same-group"},
    {"start-unheld", "answer-1"},
    {"start-unheld", "through-every-group"},
    {"start-unheld", "tied-routes"},
    {"start-unheld", "largest"},
    {"start-unheld", "start-in-several"},
    {"end-unheld", "no-route"},
    {"end-unheld", "same-group"},
    {"end-unheld", "answer-1"},
    {"end-unheld", "through-every-group"},
    {"end-unheld", "tied-routes"},
    {"end-unheld", "largest"},
    {"end-unheld", "end-in-several"},
    {"no-route", "same-group"},
    {"no-route", "answer-1"},
    {"no-route", "through-every-group"},
    {"no-route", "tied-routes"},
    {"no-route", "largest"},
    {"no-route", "equal-elements"},
    {"same-group", "answer-1"},
    {"same-group", "through-every-group"},
    {"answer-1", "largest"},
    {"answer-1", "equal-elements"},
    {"through-every-group", "tied-routes"},
    {"through-every-group", "largest"},
    {"through-every-group", "start-in-several"},
    {"through-every-group", "end-in-several"},
    {"through-every-group", "equal-elements"},
    {"through-every-group", "negative-size"},
    {"largest", "negative-size"},
    {"eof-mark", "text-after-end"},
    {"missing-numbers", "text-after-end"},
};

// Ors the bits of the named features into one mask, so order and repeated names make no
// difference. An unknown name is reported with its spelling; the check is the non-fatal kind
// because a function that returns a value cannot use ASSERT.
grpdist::Features features(std::initializer_list<std::string> names) {
    grpdist::Features f = 0;
    for (const std::string& name : names) {
        const int at = grpdist::feature_named(name.c_str());
        EXPECT_GE(at, 0) << name;
        f |= grpdist::feature_bit(at);
    }
    return f;
}

// The kind of slip that a feature is a reading of, or 0.
unsigned kind_of(const std::string& feature) {
    using namespace grpdist;
    // Two names share wrapped_value, since both rest on a value read past one byte. A feature
    // missing from this table, such as hex-number or eof-mark, gives 0, and the tests then expect
    // its text to read back clean with nothing accepted.
    const std::pair<const char*, unsigned> readings[] = {
        {"wrapped-value", slip::wrapped_value},   {"equal-elements", slip::wrapped_value},
        {"negative-size", slip::negative_size},   {"missing-numbers", slip::missing_numbers},
        {"long-token", slip::long_token},         {"control-byte", slip::control_byte},
        {"text-after-end", slip::text_after_end},
    };
    for (const auto& [name, kind] : readings) {
        if (feature == name) {
            return kind;
        }
    }
    return 0;
}

std::string name_of(int f) {
    return grpdist::features()[static_cast<std::size_t>(f)].name;
}

const int feature_count = static_cast<int>(grpdist::features().size());

// The outcome of one --make: its exit status, what it wrote to the output, and what it wrote to
// the errors, which the tests print when the status is not 0.
struct Made {
    int status;
    std::string text;
    std::string said;
};

// Runs grpdist::make against a fresh console in memory, so no call sees the output of an earlier
// one.
Made made(const grpdist::Ask& ask, std::uint64_t seed) {
    MemoryConsole console;
    const auto got =
        console.play([&](const grpdist::Console& c) { return grpdist::make(c, ask, seed); });
    return {got.status, got.output, got.errors};
}

// For the tests that ask for features alone; the rest of the Ask keeps its defaults.
Made made(grpdist::Features wanted, std::uint64_t seed) {
    return made(grpdist::Ask{.wanted = wanted}, seed);
}

// What --overview, every kind of slip that `accepted` names taken as
// meant, and --check make of `text`.
struct Read {
    bool clean;
    grpdist::Features reached;
    grpdist::Wrongs failed;
    std::int32_t groups;
    std::int32_t answer;
};

// Reads `text` twice: once through inspect, whose findings are answered and judged here, and once
// through check, whose exit status must agree with those findings. So every test that reads an
// instance back also holds the two paths against each other. The findings are static and shared by
// all calls, so copy what is needed into the Read before calling again.
Read read_back(const std::string& text, unsigned accepted) {
    static grpdist::Findings found;
    MemoryConsole console;
    console.input = text;
    (void)console.play([&](const grpdist::Console& c) {
        // The results come back through `found`, which is why the status and the output of this
        // play are dropped.
        grpdist::inspect(c, found, grpdist::Reach::on, {accepted});
        return 0;
    });
    Read r{};
    // All four must hold: no slip counted, the reading not stopped short, and neither an error nor
    // a failure recorded.
    r.clean = found.slips == 0 && !found.stopped && found.error == 0 && found.failure == 0;
    r.groups = found.groups;
    const grpdist::Answered answered = grpdist::answer(found.instance);
    r.answer = answered.moves;
    // Judging needs both the findings and the answer, and both masks below are taken from its
    // result, so the order is inspect, answer, judge, then reached and failed.
    const grpdist::Judged judged = grpdist::judge(found, answered);
    r.reached = grpdist::reached(judged);
    r.failed = grpdist::failed(judged);
    const auto checked = console.play(
        [&](const grpdist::Console& c) { return grpdist::check(c, "made", {accepted}); });
    // Exit status 0 is to mean exactly a clean text, in both directions: a check that passes a
    // text with slips fails here just as one that rejects a clean text does.
    EXPECT_EQ(checked.status == 0, r.clean) << checked.errors;
    return r;
}

// FNV-1a, 64 bits: a short name for a long text.
std::uint64_t digest(const std::string& bytes) {
    std::uint64_t h = 0xcbf29ce484222325U;
    for (const char c : bytes) {
        // The cast matters where char is signed: a byte 0x80 would otherwise widen to
        // 0xffffffffffffff80 and change the upper bits too, giving another digest on such systems.
        // The product is meant to wrap at 64 bits.
        h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3U;
    }
    return h;
}

} // namespace

TEST(Make, TheSameBytesForEveryFeatureAndSeed) {
    // What --make writes for each feature alone, and for none, from the
    // seeds 1 to 20 in turn: the same on every system and build.
    struct Row {
        const char* feature; // "" for none
        std::uint64_t digest;
        // The bytes of the twenty texts together, not of one.
        std::size_t size;
    };
    const Row rows[] = {
        {"", 0x0a6dc3e32230da6bU, 31342},
        {"no-groups", 0x37f19002b12dc689U, 248},
        {"one-group", 0xa13385d91f9919acU, 515},
        {"100-groups", 0x282b31b3c96c6b10U, 58303},
        {"empty-group", 0xed08bd00ea1a186cU, 32805},
        {"full-group", 0xdbbe52049479ddabU, 71290},
        {"repeated-element", 0x3b41453aba6d075bU, 31413},
        {"element-0", 0x92c01bcb34c5ea37U, 31335},
        {"element-255", 0x34bddd558504886dU, 31344},
        {"start-is-end", 0xda411343250f857aU, 39400},
        {"start-unheld", 0xf6b2f2128be84453U, 50815},
        {"end-unheld", 0xe583a7be8a58158eU, 48916},
        {"no-route", 0xe32b37f222e3ef53U, 46110},
        {"same-group", 0x32d219908315666dU, 52001},
        {"answer-1", 0x0b64e0b8bb43d50eU, 40070},
        {"through-every-group", 0x403a8f04e01cf07bU, 10007},
        {"tied-routes", 0x1e9f6030fa6ba506U, 33860},
        {"largest", 0x75a47f930fc72507U, 1836291},
        {"start-in-several", 0x7e934fed81f81656U, 35963},
        {"end-in-several", 0x2f806677fdb29c0dU, 35965},
        {"equal-elements", 0x1d363e1306b5deb0U, 37549},
        {"hex-number", 0x677021b31c307506U, 31349},
        {"negative-size", 0x66b998e357eab16cU, 33151},
        {"eof-mark", 0x7560590cc3ea91dfU, 31362},
        {"missing-numbers", 0x9baa833e5965a8cdU, 29016},
        {"long-token", 0x40265a32600f829dU, 31910},
        {"control-byte", 0xee3aa81b8440ff87U, 31362},
        {"text-after-end", 0x926e251a35d148fbU, 31502},
        {"wrapped-value", 0xe68f07ac5e6358adU, 31353},
    };
    // One row for each feature and one for none, so a new feature fails here until it has a row.
    ASSERT_EQ(std::size(rows), grpdist::features().size() + 1);
    for (const Row& row : rows) {
        // The empty name stands for no feature and must not reach the lookup, which would report
        // it as unknown.
        const grpdist::Features wanted = row.feature[0] == '\0' ? 0 : features({row.feature});
        std::string all;
        for (std::uint64_t seed = 1; seed <= 20; ++seed) {
            const Made m = made(wanted, seed);
            ASSERT_EQ(m.status, 0) << row.feature << ", seed " << seed << ": " << m.said;
            // Texts are joined in seed order with nothing between them, so one digest covers all
            // twenty, and a change in any of them, or in their order, shows.
            all += m.text;
        }
        // Checked apart from the digest, so that a failure tells whether the length changed or
        // only the bytes.
        EXPECT_EQ(all.size(), row.size) << row.feature;
        EXPECT_EQ(digest(all), row.digest) << row.feature;
    }
}

TEST(Make, EachFeatureFromSeveralSeeds) {
    // Clean, but for the slip that a reading is; the feature reached by
    // construction, in the first draft; the same bytes each time.
    for (int f = 0; f < feature_count; ++f) {
        // The last seed is 2^64 - 1, the greatest that the type holds, to catch arithmetic on the
        // seed that goes wrong at the edge.
        for (const std::uint64_t seed : {1ULL, 2ULL, 18446744073709551615ULL}) {
            const std::string what = name_of(f) + ", seed " + std::to_string(seed);
            const grpdist::Features wanted = grpdist::feature_bit(f);
            const Made first = made(wanted, seed);
            ASSERT_EQ(first.status, 0) << what << ": " << first.said;
            // One draft means that the feature came from how the instance is built and not from
            // drawing again until it turned up.
            EXPECT_EQ(grpdist::drafts({.wanted = wanted}, seed), 1) << what;
            EXPECT_EQ(made(wanted, seed).text, first.text) << what;
            const Read r = read_back(first.text, kind_of(name_of(f)));
            EXPECT_TRUE(r.clean) << what;
            EXPECT_TRUE(grpdist::has(r.reached, f)) << what << ": " << first.text.substr(0, 200);
            // A feature that is a slip must also be noticed as one: with nothing accepted, the
            // same text may not count as clean. Without this, a reader that ignored the slip would
            // pass.
            if (kind_of(name_of(f)) != 0) {
                EXPECT_FALSE(read_back(first.text, 0).clean) << what;
            }
        }
    }
}

TEST(Make, EveryPairIsMadeOrRefused) {
    std::set<grpdist::Features> refused;
    for (const auto& [a, b] : refused_pairs) {
        // The pair is kept as a mask, so it is found below whichever of the two names the table
        // gives first.
        refused.insert(features({a, b}));
    }
    int made_pairs = 0;
    for (int a = 0; a < feature_count; ++a) {
        for (int b = a + 1; b < feature_count; ++b) {
            const std::string what = name_of(a) + " and " + name_of(b);
            const grpdist::Features wanted = grpdist::feature_bit(a) | grpdist::feature_bit(b);
            const grpdist::Features clash = grpdist::clashing({.wanted = wanted}).wanted;
            if (refused.contains(wanted)) {
                // Both features must be named as the clash, not merely some clash reported.
                EXPECT_EQ(clash, wanted) << what;
                continue;
            }
            EXPECT_EQ(clash, 0U) << what << " are refused";
            const Made m = made(wanted, 1);
            ASSERT_EQ(m.status, 0) << what << ": " << m.said;
            // Either feature may be a slip, or both, so the kinds of both are accepted; a slip of
            // any other kind still makes the text unclean.
            const Read r = read_back(m.text, kind_of(name_of(a)) | kind_of(name_of(b)));
            EXPECT_TRUE(r.clean && (r.reached & wanted) == wanted) << what;
            ++made_pairs;
        }
    }
    // Guards the table of refused pairs itself. With 28 features there are 28 * 27 / 2 = 378
    // pairs, and 70 refused ones leave 308 to be made. A pair entered twice would lower the
    // expected number but not the number made, and so fail here.
    EXPECT_EQ(made_pairs,
              feature_count * (feature_count - 1) / 2 - static_cast<int>(refused_pairs.size()));
}

TEST(Make, SetsThatClashOnlyAsAWholeAreRefused) {
    // Three that clash where no two do; four, where the end that the
    // input leaves out reads as 0 and so holds element 0 or pins the
    // start; and three where the end element is the start's, or 0.
    for (const grpdist::Features set :
         {features({"one-group", "empty-group", "negative-size"}),
          features({"answer-1", "through-every-group", "100-groups"}),
          features({"no-groups", "start-is-end", "missing-numbers", "wrapped-value"}),
          features({"element-0", "start-unheld", "start-is-end", "missing-numbers"}),
          features({"element-0", "start-unheld", "equal-elements", "missing-numbers"}),
          features({"wrapped-value", "no-groups", "missing-numbers", "start-is-end"}),
          features({"equal-elements", "start-unheld", "end-in-several"}),
          features({"missing-numbers", "end-unheld", "element-0"})}) {
        // Equality asks for the whole set back. If some smaller part of it already clashed and
        // only that part were reported, the masks would differ.
        EXPECT_EQ(grpdist::clashing({.wanted = set}).wanted, set);
    }
}

TEST(Make, EverySetOfUpToFourIsMadeOrRefused) {
    // Never a search in vain: what no instance holds is refused, and the
    // rest is made, from the first seed tried.
    const int n = feature_count;
    int refused = 0;
    for (int a = 0; a < n; ++a) {
        // Each index starts at the one before it, not after it, so repeats are allowed and the
        // four bits may fall together: a, a, a, a is a single feature and a, a, b, b a pair. That
        // covers sets of one to four in one nest of loops, with 31465 rounds for 28 features;
        // smaller sets come up more than once.
        for (int b = a; b < n; ++b) {
            for (int c = b; c < n; ++c) {
                for (int e = c; e < n; ++e) {
                    const grpdist::Features set = grpdist::feature_bit(a) |
                                                  grpdist::feature_bit(b) |
                                                  grpdist::feature_bit(c) | grpdist::feature_bit(e);
                    if (grpdist::clashing({.wanted = set}).any()) {
                        ++refused;
                        continue;
                    }
                    // Only the status is looked at here, since reading every set back as well
                    // would make a long test longer; the tests of single features and of pairs
                    // check the contents.
                    const Made m = made(set, 1);
                    ASSERT_EQ(m.status, 0) << name_of(a) << " " << name_of(b) << " " << name_of(c)
                                           << " " << name_of(e) << ": " << m.said;
                }
            }
        }
    }
    // Some sets must have been refused, or the loop has not exercised the refusals at all.
    EXPECT_GT(refused, 0);
}

namespace {

const int wrong_count = static_cast<int>(grpdist::wrongs().size());

std::string wrong_name(int w) {
    return grpdist::wrongs()[static_cast<std::size_t>(w)].name;
}

grpdist::Wrongs wrong_bit(int w) {
    // The 1 is given the type of the mask before the shift, so the shift is done in that width and
    // not in that of int.
    return grpdist::Wrongs{1} << static_cast<unsigned>(w);
}

} // namespace

TEST(Make, EachWrongSolutionFailsWhereItIsNamed) {
    // Judged apart from grpdist: the tests' own model of each wrong
    // solution answers the made instance otherwise than the right answer.
    // The two that need a value past 255 are made with that reading.
    ASSERT_EQ(wrong_model::names().size(), grpdist::wrongs().size());
    for (int w = 0; w < wrong_count; ++w) {
        // The index w is used for both tables, so they must list the wrong solutions in the same
        // order; a swap would hold one solution's answer against another's bit.
        ASSERT_EQ(wrong_name(w), wrong_model::names()[static_cast<std::size_t>(w)]);
        // Goes by position: the first two entries of the table are the ones that need a value past
        // 255. Moving entries in the table means changing this line.
        const bool wide = w < 2;
        for (const std::uint64_t seed : {1ULL, 2ULL}) {
            const std::string what = wrong_name(w) + ", seed " + std::to_string(seed);
            const Made m = made(grpdist::Ask{.fails = wrong_bit(w)}, seed);
            ASSERT_EQ(m.status, 0) << what << ": " << m.said;
            const wrong_model::Instance in = wrong_model::read(m.text);
            const int right = wrong_model::right(in);
            // The instance is worth making only if the wrong solution, run by the tests' own
            // model, gives another answer on it than the right one.
            EXPECT_NE(wrong_model::answer(wrong_name(w), in), right) << what;
            const Read r = read_back(m.text, wide ? grpdist::slip::wrapped_value : 0U);
            EXPECT_TRUE(r.clean) << what;
            // Ties the two sides together: the answer grpdist finds must be the one that the model
            // calls right.
            EXPECT_EQ(r.answer, right) << what;
            EXPECT_TRUE((r.failed & wrong_bit(w)) != 0) << what;
            // For the first two the text must be unclean when nothing is accepted, and for the
            // others clean, so a wide value may appear just where it is needed.
            EXPECT_EQ(read_back(m.text, 0).clean, !wide) << what;
        }
    }
}

TEST(Make, EachWrongSolutionWithEachFeatureIsMadeOrRefused) {
    // With a feature wanted or left out, and with another wrong solution:
    // what cannot hold is refused, and the rest made, failing what it is
    // to fail. A few that must be refused are named.
    struct Refused {
        std::string wrong;
        std::string feature;
    };
    const Refused refused[] = {
        {"first-start-group", "largest"}, {"first-end-group", "largest"},
        {"depth-first", "largest"},       {"last-group-lost", "one-group"},
        {"joined-ends", "start-is-end"},  {"equal-needs-group", "through-every-group"},
        {"no-route-zero", "same-group"},  {"groups-counted", "no-route"},
    };
    for (const Refused& r : refused) {
        const grpdist::Ask ask{.wanted = features({r.feature}),
                               .fails = wrong_bit(grpdist::wrong_named(r.wrong.c_str()))};
        EXPECT_TRUE(grpdist::clashing(ask).any()) << r.wrong << " and " << r.feature;
    }
    // The asks are collected first, each with its description, so that one loop can make and judge
    // all three sorts: with a feature, without it, and with a second wrong solution.
    std::vector<std::pair<grpdist::Ask, std::string>> asks;
    for (int w = 0; w < wrong_count; ++w) {
        for (int f = 0; f < feature_count; ++f) {
            asks.push_back({{.wanted = grpdist::feature_bit(f), .fails = wrong_bit(w)},
                            wrong_name(w) + " with " + name_of(f)});
            asks.push_back({{.unwanted = grpdist::feature_bit(f), .fails = wrong_bit(w)},
                            wrong_name(w) + " without " + name_of(f)});
        }
        // Starting at w + 1 gives each pair of wrong solutions once and never a solution with
        // itself.
        for (int v = w + 1; v < wrong_count; ++v) {
            asks.push_back(
                {{.fails = wrong_bit(w) | wrong_bit(v)}, wrong_name(w) + " and " + wrong_name(v)});
        }
    }
    int made_count = 0;
    for (const auto& [ask, what] : asks) {
        if (grpdist::clashing(ask).any()) {
            continue;
        }
        const Made m = made(ask, 1);
        ASSERT_EQ(m.status, 0) << what << ": " << m.said;
        // Wide values are accepted throughout, because some wrong solutions fail only on them. The
        // other kinds are added just for the features asked for, so a slip that nobody wanted
        // still shows as unclean.
        unsigned accepted = grpdist::slip::wrapped_value;
        for (int f = 0; f < feature_count; ++f) {
            accepted |= grpdist::has(ask.wanted, f) ? kind_of(name_of(f)) : 0U;
        }
        const Read r = read_back(m.text, accepted);
        // Besides being clean, the instance must reach all that is wanted, none of what is left
        // out, and fail every solution named; other wrong solutions may fail on it too.
        EXPECT_TRUE(r.clean && (r.reached & ask.wanted) == ask.wanted &&
                    (r.reached & ask.unwanted) == 0 && (r.failed & ask.fails) == ask.fails)
            << what;
        ++made_count;
    }
    // Refused asks are skipped above without a check, so this keeps a clashing that refuses too
    // much from passing: more than half of the asks must have been made.
    EXPECT_GT(made_count, static_cast<int>(asks.size()) / 2);
}

TEST(Make, InstancesWithNoFeatureNamedVary) {
    std::set<std::string> texts;
    std::set<std::int32_t> answers;
    // Both start outside 0 to 100, so the first group count in that range replaces them.
    std::int32_t fewest = 101;
    std::int32_t most = -1;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        const Made m = made(grpdist::Features{0}, seed);
        ASSERT_EQ(m.status, 0) << seed;
        const Read r = read_back(m.text, 0);
        EXPECT_TRUE(r.clean) << seed;
        texts.insert(m.text);
        answers.insert(r.answer);
        fewest = std::min(fewest, r.groups);
        most = std::max(most, r.groups);
    }
    // Leaves room for two repeats among the sixty texts, since small instances can coincide by
    // chance.
    EXPECT_GE(texts.size(), 58U);
    EXPECT_GE(answers.size(), 5U);
    EXPECT_LT(fewest, 10);
    EXPECT_GT(most, 90);
}

namespace {

// An instance as the tests read it, apart from grpdist: the group count,
// the least and the greatest size that the text gives, the answer, how
// many shortest routes there are (2 for more), and which groups hold
// element 0 and which have no member.
struct Independent {
    int groups = 0;
    std::int64_t least_size = 0;
    std::int64_t most_size = 0;
    int answer = 0;
    // Counted only up to 2, as the tests ask just whether the shortest route is the only one. It
    // is 0 where there is no route and where the start is the end.
    int routes = 0;
    bool holds_0 = false;
    bool empty_group = false;
};

Independent read_apart(const std::string& text) {
    std::size_t at = 0;
    const auto next = [&] {
        // Bytes come back as 0 to 255 and the end as -1, so a byte 0xff is not taken for the end.
        return at < text.size() ? static_cast<unsigned char>(text[at++]) : -1;
    };
    const std::optional<reference::Instance> in = reference::read(next);
    Independent r;
    // A text that the reference reader cannot read gives the defaults: no groups, and 0 for the
    // rest.
    if (!in) {
        return r;
    }
    r.groups = in->groups;
    r.answer = reference::answer(*in);
    // The sizes, as the text gives them.
    std::istringstream words(text);
    // The text is walked a second time for its sizes. From "5 2 3 1 2 3 0" come n = 5 and m = 2,
    // then a group of size 3 whose members are passed over, then one of size 0: least 0, most 3,
    // and an empty group. With m = 0 both sizes stay 0.
    std::int64_t n = 0;
    std::int64_t m = 0;
    words >> n >> m;
    for (std::int64_t g = 0; g < m; ++g) {
        std::int64_t k = 0;
        words >> k;
        // The first group sets the least size outright; taken as a minimum with the initial 0, it
        // could never rise above 0.
        r.least_size = g == 0 ? k : std::min(r.least_size, k);
        r.most_size = g == 0 ? k : std::max(r.most_size, k);
        r.empty_group = r.empty_group || k == 0;
        // The members are read only to get past them, so that the next number is the next group's
        // size.
        for (std::int64_t i = 0; i < k; ++i) {
            std::int64_t x = 0;
            words >> x;
        }
    }
    // Shortest routes, group by group: a breadth-first count over the
    // groups from those that hold the start.
    const int start = static_cast<int>(in->start & 255);
    const int end = static_cast<int>(in->end & 255);
    // A distance of -1 marks a group not reached yet.
    std::vector<int> distance(static_cast<std::size_t>(r.groups), -1);
    std::vector<int> count(static_cast<std::size_t>(r.groups), 0);
    std::vector<int> queue;
    // Every group that holds the start is a source, at distance 0 with one route of its own.
    // Groups are numbered from 0 here, while holds counts them from 1, hence g + 1.
    for (int g = 0; g < r.groups; ++g) {
        r.holds_0 = r.holds_0 || in->holds(g + 1, 0);
        if (in->holds(g + 1, start)) {
            distance[static_cast<std::size_t>(g)] = 0;
            count[static_cast<std::size_t>(g)] = 1;
            queue.push_back(g);
        }
    }
    // Two groups are neighbours when they share at least one element.
    const auto meet = [&](int x, int y) {
        for (int e = 0; e < 256; ++e) {
            if (in->holds(x + 1, e) && in->holds(y + 1, e)) {
                return true;
            }
        }
        return false;
    };
    // Goes by index because the queue grows inside the loop, which could invalidate iterators.
    // Groups leave it in order of distance, so a group's count is final when its turn comes:
    // everything one step nearer has already been handled.
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const int x = queue[head];
        for (int y = 0; y < r.groups; ++y) {
            const auto ux = static_cast<std::size_t>(x);
            const auto uy = static_cast<std::size_t>(y);
            if (y == x || !meet(x, y)) {
                continue;
            }
            if (distance[uy] < 0) {
                distance[uy] = distance[ux] + 1;
                queue.push_back(y);
            }
            // Must follow the step above, so that the group which first reaches y is counted too.
            // If two sources both meet y, the first sets its distance to 1 and its count to 1, and
            // the second finds the same distance and brings the count to 2.
            if (distance[uy] == distance[ux] + 1) {
                // Held at 2, which also keeps the sum from overflowing where routes multiply.
                count[uy] = std::min(2, count[uy] + count[ux]);
            }
        }
    }
    int best = -1;
    for (int g = 0; g < r.groups; ++g) {
        const auto u = static_cast<std::size_t>(g);
        // Keeps the nearest groups that hold the end: an equal distance adds its routes, a smaller
        // one starts afresh. With distances 3, 2, 2 and one route each, routes goes 1, 1, 2.
        if (in->holds(g + 1, end) && distance[u] >= 0 && (best < 0 || distance[u] <= best)) {
            r.routes = best == distance[u] ? std::min(2, r.routes + count[u]) : count[u];
            best = distance[u];
        }
    }
    // Compares the values as they were read, not their low eight bits, so a start of 5 and an end
    // of 261 keep their count.
    if (in->start == in->end) {
        r.routes = 0;
    }
    return r;
}

} // namespace

TEST(Make, TargetsAreMetAndRangesDrawnFrom) {
    // Each over eight seeds, read apart from grpdist; a range gives more
    // than one of its values.
    using grpdist::Bounds;
    namespace target = grpdist::target;
    struct Row {
        grpdist::Ask ask;
        const char* what = nullptr;
    };
    // The bits in `given` say which bounds apply, so a row has to set the bit as well as the
    // range.
    const Row rows[] = {
        {{.given = target::groups, .groups = {37, 37}}, "--groups 37"},
        {{.given = target::groups, .groups = {0, 0}}, "--groups 0"},
        {{.given = target::groups, .groups = {100, 100}}, "--groups 100"},
        {{.given = target::groups, .groups = {10, 20}}, "--groups 10-20"},
        {{.given = target::answer, .answer = {99, 99}}, "--answer 99"},
        {{.given = target::answer, .answer = {1, 1}}, "--answer 1"},
        {{.given = target::answer, .answer = {-1, -1}}, "--answer -1"},
        {{.given = target::answer, .answer = {50, 60}}, "--answer 50-60"},
        {{.given = target::sizes, .sizes = {256, 256}}, "--group-size 256"},
        {{.given = target::sizes, .sizes = {0, 2}}, "--group-size 0-2"},
        {{.wanted = features({"through-every-group"}),
          .given = target::groups | target::answer,
          .groups = {100, 100},
          .answer = {99, 99}},
         "--groups 100 --answer 99 through-every-group"},
    };
    for (const Row& row : rows) {
        std::set<std::int64_t> groups;
        std::set<std::int64_t> answers;
        for (std::uint64_t seed = 1; seed <= 8; ++seed) {
            const Made m = made(row.ask, seed);
            ASSERT_EQ(m.status, 0) << row.what << ", seed " << seed << ": " << m.said;
            const Independent r = read_apart(m.text);
            // Both ends of a range belong to it, so {37, 37} allows exactly 37.
            const auto within = [](std::int64_t v, Bounds b) {
                return v >= b.least && v <= b.most;
            };
            if ((row.ask.given & target::groups) != 0) {
                EXPECT_TRUE(within(r.groups, row.ask.groups)) << row.what << ": " << r.groups;
            }
            if ((row.ask.given & target::answer) != 0) {
                EXPECT_TRUE(within(r.answer, row.ask.answer)) << row.what << ": " << r.answer;
            }
            if ((row.ask.given & target::sizes) != 0) {
                // With no groups both sizes would be 0 and would pass for 0-2 without a single
                // size having been drawn.
                EXPECT_GE(r.groups, 1) << row.what;
                EXPECT_TRUE(within(r.least_size, row.ask.sizes) &&
                            within(r.most_size, row.ask.sizes))
                    << row.what << ": " << r.least_size << " to " << r.most_size;
            }
            groups.insert(r.groups);
            answers.insert(r.answer);
        }
        // A range of one value cannot vary, and bounds whose bit is not given were never asked
        // for.
        if (row.ask.groups.least < row.ask.groups.most && (row.ask.given & target::groups) != 0) {
            EXPECT_GT(groups.size(), 1U) << row.what;
        }
        if (row.ask.answer.least < row.ask.answer.most && (row.ask.given & target::answer) != 0) {
            EXPECT_GT(answers.size(), 1U) << row.what;
        }
    }
}

TEST(Make, WhatIsLeftOutIsNotReached) {
    const grpdist::Ask ask{.unwanted = features({"empty-group", "tied-routes", "element-0"})};
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        const Made m = made(ask, seed);
        ASSERT_EQ(m.status, 0) << seed << ": " << m.said;
        // Judged by the tests' own reading, so grpdist's view of what it reached plays no part.
        const Independent r = read_apart(m.text);
        EXPECT_FALSE(r.empty_group) << seed;
        EXPECT_FALSE(r.holds_0) << seed;
        // One shortest route or none will do; 2 stands for a tie.
        EXPECT_LT(r.routes, 2) << seed << ": " << m.text.substr(0, 200);
    }
}

TEST(Make, SeedsGiveUnrelatedInstancesAndManyAnswers) {
    // Over seeds 1 to 1000: many answers, the short ones among them, and
    // group counts of neighbouring seeds no closer than of seeds 500
    // apart; over 1500, the largest sizes, 254 to 256, among the sizes.
    std::map<std::uint64_t, Independent> read;
    for (std::uint64_t seed = 1; seed <= 1500; ++seed) {
        const Made m = made(grpdist::Ask{}, seed);
        ASSERT_EQ(m.status, 0) << seed;
        // Filled for all 1500 seeds before anything is looked up: the operator would quietly add a
        // default entry for a missing seed. The furthest key used below is 999 + 500 = 1499.
        read[seed] = read_apart(m.text);
    }
    // Pairs a number of seeds with the fewest different answers they must give: 60 from the first
    // 300, and 92 from the first 1000.
    for (const auto& [upto, least] : {std::pair{300U, 60U}, std::pair{1000U, 92U}}) {
        std::set<int> answers;
        for (std::uint64_t seed = 1; seed <= upto; ++seed) {
            answers.insert(read[seed].answer);
        }
        EXPECT_GE(answers.size(), least) << upto;
        // The short answers are asked for only over the full thousand seeds.
        for (int a = 1; a <= 5 && upto == 1000; ++a) {
            EXPECT_TRUE(answers.contains(a)) << a;
        }
    }
    // Sizes over their whole range, the greatest among them.
    std::set<std::int64_t> largest_sizes;
    for (std::uint64_t seed = 1; seed <= 1500; ++seed) {
        if (read[seed].most_size >= 254) {
            largest_sizes.insert(read[seed].most_size);
        }
    }
    // Equality asks for all three sizes to turn up, and also for nothing above 256.
    EXPECT_EQ(largest_sizes, (std::set<std::int64_t>{254, 255, 256}));
    std::map<int, int> near;
    std::map<int, int> far;
    for (std::uint64_t seed = 1; seed < 1000; ++seed) {
        // Counts how often each difference in group count occurs, over 999 pairs of seeds both
        // here and for the distant ones, so the two tallies can be compared directly.
        ++near[std::abs(read[seed + 1].groups - read[seed].groups)];
        ++far[std::abs(read[seed + 500].groups - read[seed].groups)];
    }
    const auto most_common = [](const std::map<int, int>& counts) {
        int most = 0;
        for (const auto& [difference, count] : counts) {
            most = std::max(most, count);
        }
        return most;
    };
    // If neighbouring seeds gave related instances, one difference would pile up: were each count
    // one more than the last, its tally would be 999. Distant seeds show what chance alone gives,
    // and the factor and the 5 leave room for scatter, so a peak of 40 there allows 85 here.
    EXPECT_LE(most_common(near), 2 * most_common(far) + 5);
}
