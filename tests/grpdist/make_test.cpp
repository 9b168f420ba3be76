// grpdist --make in the process, on consoles in memory: each feature from
// several seeds, every pair of features made or refused, and instances
// drawn with no feature named, each read back as --overview and --check
// read it.
#include "memory_console.h"
#include "setters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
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

grpdist::Features features(std::initializer_list<std::string> names) {
    grpdist::Features f = 0;
    for (const std::string& name : names) {
        const int at = grpdist::feature_named(name.c_str());
        EXPECT_GE(at, 0) << name;
        f |= grpdist::Features{1} << static_cast<unsigned>(at);
    }
    return f;
}

// The kind of slip that a feature is a reading of, or 0.
unsigned kind_of(int feature) {
    using namespace grpdist;
    switch (feature) {
    case feature::wrapped_value:
    case feature::equal_elements:
        return slip::wrapped_value;
    case feature::negative_size:
        return slip::negative_size;
    case feature::missing_numbers:
        return slip::missing_numbers;
    case feature::long_token:
        return slip::long_token;
    case feature::control_byte:
        return slip::control_byte;
    case feature::text_after_end:
        return slip::text_after_end;
    default:
        return 0;
    }
}

struct Made {
    int status;
    std::string text;
    std::string said;
};

Made made(grpdist::Features wanted, std::uint32_t seed) {
    MemoryConsole console;
    const auto got =
        console.play([&](const grpdist::Console& c) { return grpdist::make(c, wanted, seed); });
    return {got.status, got.output, got.errors};
}

// What --overview, every kind of slip that `accepted` names taken as
// meant, and --check make of `text`.
struct Read {
    bool clean;
    bool reached[grpdist::feature_count];
    std::int32_t groups;
    std::int32_t answer;
};

Read read_back(const std::string& text, unsigned accepted) {
    static grpdist::Findings found;
    MemoryConsole console;
    console.input = text;
    (void)console.play([&](const grpdist::Console& c) {
        grpdist::inspect(c, found, grpdist::Reach::on, accepted);
        return 0;
    });
    Read r{};
    r.clean = found.slips == 0 && !found.stopped && found.error == 0 && found.failure == 0;
    r.groups = found.groups;
    r.answer = grpdist::answer(found.instance);
    grpdist::reach(found, r.answer, r.reached);
    const auto checked = console.play(
        [&](const grpdist::Console& c) { return grpdist::check(c, "made", accepted); });
    EXPECT_EQ(checked.status == 0, r.clean) << checked.errors;
    return r;
}

} // namespace

TEST(Make, EachFeatureFromSeveralSeeds) {
    // Clean, but for the slip that a reading is; the feature reached by
    // construction, in the first draft; the same bytes each time.
    for (int f = 0; f < grpdist::feature_count; ++f) {
        for (const std::uint32_t seed : {1U, 2U, 4294967295U}) {
            const std::string what =
                std::string(grpdist::feature_name(f)) + ", seed " + std::to_string(seed);
            const grpdist::Features wanted = grpdist::Features{1} << static_cast<unsigned>(f);
            const Made first = made(wanted, seed);
            ASSERT_EQ(first.status, 0) << what << ": " << first.said;
            EXPECT_EQ(grpdist::drafts(wanted, seed), 1) << what;
            EXPECT_EQ(made(wanted, seed).text, first.text) << what;
            const Read r = read_back(first.text, kind_of(f));
            EXPECT_TRUE(r.clean) << what;
            EXPECT_TRUE(r.reached[f]) << what << ": " << first.text.substr(0, 200);
            if (kind_of(f) != 0) {
                EXPECT_FALSE(read_back(first.text, 0).clean) << what;
            }
        }
    }
}

TEST(Make, EveryPairIsMadeOrRefused) {
    std::set<std::pair<int, int>> refused;
    for (const auto& [a, b] : refused_pairs) {
        refused.insert({grpdist::feature_named(a.c_str()), grpdist::feature_named(b.c_str())});
    }
    int made_pairs = 0;
    for (int a = 0; a < grpdist::feature_count; ++a) {
        for (int b = a + 1; b < grpdist::feature_count; ++b) {
            const std::string what =
                std::string(grpdist::feature_name(a)) + " and " + grpdist::feature_name(b);
            const grpdist::Features wanted = grpdist::Features{1} << static_cast<unsigned>(a) |
                                             grpdist::Features{1} << static_cast<unsigned>(b);
            int clash[3];
            const int size = grpdist::clashing(wanted, clash);
            if (refused.contains({a, b})) {
                EXPECT_EQ(size, 2) << what;
                EXPECT_EQ(std::min(clash[0], clash[1]), a) << what;
                EXPECT_EQ(std::max(clash[0], clash[1]), b) << what;
                continue;
            }
            EXPECT_EQ(size, 0) << what << " are refused";
            const Made m = made(wanted, 1);
            ASSERT_EQ(m.status, 0) << what << ": " << m.said;
            EXPECT_EQ(grpdist::drafts(wanted, 1), 1) << what;
            const Read r = read_back(m.text, kind_of(a) | kind_of(b));
            EXPECT_TRUE(r.clean && r.reached[a] && r.reached[b]) << what;
            ++made_pairs;
        }
    }
    EXPECT_EQ(made_pairs, 28 * 27 / 2 - static_cast<int>(refused_pairs.size()));
}

TEST(Make, ThreeThatClashWhereNoTwoDo) {
    // Named as three; and four that clash where no three do, which the
    // drafts never reach: a message and status 1, and nothing written.
    int clash[3];
    EXPECT_EQ(grpdist::clashing(features({"one-group", "empty-group", "negative-size"}), clash), 3);
    EXPECT_EQ(grpdist::clashing(features({"answer-1", "through-every-group", "100-groups"}), clash),
              3);
    const grpdist::Features four =
        features({"no-groups", "start-is-end", "missing-numbers", "wrapped-value"});
    EXPECT_EQ(grpdist::clashing(four, clash), 0);
    const Made m = made(four, 1);
    EXPECT_EQ(m.status, 1);
    EXPECT_EQ(m.text, "");
    EXPECT_EQ(m.said.substr(0, 24), "grpdist: --make: no inst");
}

TEST(Make, InstancesWithNoFeatureNamedVary) {
    std::set<std::string> texts;
    std::set<std::int32_t> answers;
    std::int32_t fewest = 101;
    std::int32_t most = -1;
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        const Made m = made(0, seed);
        ASSERT_EQ(m.status, 0) << seed;
        const Read r = read_back(m.text, 0);
        EXPECT_TRUE(r.clean) << seed;
        texts.insert(m.text);
        answers.insert(r.answer);
        fewest = std::min(fewest, r.groups);
        most = std::max(most, r.groups);
    }
    EXPECT_GE(texts.size(), 58U);
    EXPECT_GE(answers.size(), 5U);
    EXPECT_LT(fewest, 10);
    EXPECT_GT(most, 90);
}
