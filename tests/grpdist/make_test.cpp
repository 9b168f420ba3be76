// grpdist --make in the process, on consoles in memory: each feature from
// several seeds, every pair of features made or refused, and instances
// drawn with no feature named, each read back as --overview and --check
// read it.
#include "feature-table.h"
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
        f |= grpdist::feature_bit(at);
    }
    return f;
}

// The kind of slip that a feature is a reading of, or 0.
unsigned kind_of(const std::string& feature) {
    using namespace grpdist;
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
    grpdist::Features reached;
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
    const grpdist::Answered answered = grpdist::answer(found.instance);
    r.answer = answered.moves;
    r.reached = grpdist::reached(grpdist::judge(found, answered));
    const auto checked = console.play(
        [&](const grpdist::Console& c) { return grpdist::check(c, "made", accepted); });
    EXPECT_EQ(checked.status == 0, r.clean) << checked.errors;
    return r;
}

// FNV-1a, 64 bits: a short name for a long text.
std::uint64_t digest(const std::string& bytes) {
    std::uint64_t h = 0xcbf29ce484222325U;
    for (const char c : bytes) {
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
        std::size_t size;
    };
    const Row rows[] = {
        {"", 0xb7c9382ed6beccd8U, 41395},
        {"no-groups", 0x3a6f0bbcfea837cbU, 257},
        {"one-group", 0x1b87e68d85f61e44U, 587},
        {"100-groups", 0x42c6aa04718f0f9bU, 68884},
        {"empty-group", 0xa6b52e9d2f81d80aU, 39816},
        {"full-group", 0xfe791d7a7e8fbb60U, 65443},
        {"repeated-element", 0x14059da137817febU, 41819},
        {"element-0", 0x474c70ea08ecb652U, 41744},
        {"element-255", 0xb9ddf35b085e1e8dU, 41746},
        {"start-is-end", 0x4c0be418ac5ae6eeU, 42516},
        {"start-unheld", 0xd08b7afa0d59c37cU, 38593},
        {"end-unheld", 0x3c802db698a01b1bU, 38593},
        {"no-route", 0xea192604855f91d9U, 41989},
        {"same-group", 0xea6a88666c3e0b05U, 45268},
        {"answer-1", 0x049de15282549d78U, 44368},
        {"through-every-group", 0x2d350408357c84e4U, 14328},
        {"tied-routes", 0xbbdbd3f36a333f22U, 42143},
        {"largest", 0xd06009842cda354eU, 1836297},
        {"start-in-several", 0xc1e4696be454ac7aU, 44579},
        {"end-in-several", 0xba639a4dccbf7c7cU, 45799},
        {"equal-elements", 0x335918df26ca4559U, 42924},
        {"hex-number", 0xd921f2291672b18fU, 41401},
        {"negative-size", 0x414e4eaea5afc420U, 41355},
        {"eof-mark", 0xf19f482fd2028444U, 41415},
        {"missing-numbers", 0x5896359ed01d3de3U, 41248},
        {"long-token", 0x603791833d33be5cU, 41961},
        {"control-byte", 0x1eb61e919dd47868U, 41415},
        {"text-after-end", 0xd0779759d258d420U, 41555},
        {"wrapped-value", 0x1fc224aa0ecb0143U, 41412},
    };
    ASSERT_EQ(std::size(rows), grpdist::features().size() + 1);
    for (const Row& row : rows) {
        const grpdist::Features wanted = row.feature[0] == '\0' ? 0 : features({row.feature});
        std::string all;
        for (std::uint32_t seed = 1; seed <= 20; ++seed) {
            const Made m = made(wanted, seed);
            ASSERT_EQ(m.status, 0) << row.feature << ", seed " << seed << ": " << m.said;
            all += m.text;
        }
        EXPECT_EQ(all.size(), row.size) << row.feature;
        EXPECT_EQ(digest(all), row.digest) << row.feature;
    }
}

TEST(Make, EachFeatureFromSeveralSeeds) {
    // Clean, but for the slip that a reading is; the feature reached by
    // construction, in the first draft; the same bytes each time.
    for (int f = 0; f < feature_count; ++f) {
        for (const std::uint32_t seed : {1U, 2U, 4294967295U}) {
            const std::string what = name_of(f) + ", seed " + std::to_string(seed);
            const grpdist::Features wanted = grpdist::feature_bit(f);
            const Made first = made(wanted, seed);
            ASSERT_EQ(first.status, 0) << what << ": " << first.said;
            EXPECT_EQ(grpdist::drafts(wanted, seed), 1) << what;
            EXPECT_EQ(made(wanted, seed).text, first.text) << what;
            const Read r = read_back(first.text, kind_of(name_of(f)));
            EXPECT_TRUE(r.clean) << what;
            EXPECT_TRUE(grpdist::has(r.reached, f)) << what << ": " << first.text.substr(0, 200);
            if (kind_of(name_of(f)) != 0) {
                EXPECT_FALSE(read_back(first.text, 0).clean) << what;
            }
        }
    }
}

TEST(Make, EveryPairIsMadeOrRefused) {
    std::set<grpdist::Features> refused;
    for (const auto& [a, b] : refused_pairs) {
        refused.insert(features({a, b}));
    }
    int made_pairs = 0;
    for (int a = 0; a < feature_count; ++a) {
        for (int b = a + 1; b < feature_count; ++b) {
            const std::string what = name_of(a) + " and " + name_of(b);
            const grpdist::Features wanted = grpdist::feature_bit(a) | grpdist::feature_bit(b);
            const grpdist::Features clash = grpdist::clashing(wanted);
            if (refused.contains(wanted)) {
                EXPECT_EQ(clash, wanted) << what;
                continue;
            }
            EXPECT_EQ(clash, 0U) << what << " are refused";
            const Made m = made(wanted, 1);
            ASSERT_EQ(m.status, 0) << what << ": " << m.said;
            EXPECT_EQ(grpdist::drafts(wanted, 1), 1) << what;
            const Read r = read_back(m.text, kind_of(name_of(a)) | kind_of(name_of(b)));
            EXPECT_TRUE(r.clean && (r.reached & wanted) == wanted) << what;
            ++made_pairs;
        }
    }
    EXPECT_EQ(made_pairs,
              feature_count * (feature_count - 1) / 2 - static_cast<int>(refused_pairs.size()));
}

TEST(Make, ThreeThatClashWhereNoTwoDo) {
    // Named as three; and four that clash where no three do, which the
    // drafts never reach: a message and status 1, and nothing written.
    for (const grpdist::Features three :
         {features({"one-group", "empty-group", "negative-size"}),
          features({"answer-1", "through-every-group", "100-groups"})}) {
        EXPECT_EQ(grpdist::clashing(three), three);
    }
    const grpdist::Features four =
        features({"no-groups", "start-is-end", "missing-numbers", "wrapped-value"});
    EXPECT_EQ(grpdist::clashing(four), 0U);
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
