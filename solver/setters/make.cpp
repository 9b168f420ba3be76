// grpdist --make and --make-suite: instances that reach the features a
// setter names, drawn from a seed. A draft is built to reach them by
// construction: the shape of its answer first (equal start and end values,
// groups that hold both, a chain of groups, or no route), then the groups
// that it takes, each from elements of its own so that no draw makes a way
// that the shape does not have, then the features' own groups and the rest,
// and last the text with the readings that the features ask for. Every
// draft is then read as --overview reads it, by the check's own inspection,
// and written only where that finds every feature asked, and no slip but
// of the kinds asked; otherwise another is drawn, up to a bound.
#include "setters.h"
#include "system.h"
#include "text.h"

#include <cstring>
#include <initializer_list>
#include <utility>

namespace grpdist {

namespace {

using format::Elements;

bool wants(Features wanted, int f) {
    return (wanted >> static_cast<unsigned>(f) & 1U) != 0;
}

// ---- The features that cannot hold together

// Each a smallest set that no instance reaches, as no pair among three
// does on its own; the last of a pair is -1.
struct Clash {
    int features[3];
};
using F = feature::Feature;
constexpr Clash clashes[] = {
    // How many groups there are.
    {F::no_groups, F::one_group, -1},
    {F::no_groups, F::hundred_groups, -1},
    {F::no_groups, F::largest, -1},
    {F::one_group, F::hundred_groups, -1},
    {F::one_group, F::largest, -1},
    // What needs a group, or two.
    {F::no_groups, F::empty_group, -1},
    {F::no_groups, F::full_group, -1},
    {F::no_groups, F::repeated_element, -1},
    {F::no_groups, F::element_0, -1},
    {F::no_groups, F::element_255, -1},
    {F::no_groups, F::no_route, -1},
    {F::no_groups, F::same_group, -1},
    {F::no_groups, F::answer_1, -1},
    {F::no_groups, F::through_every_group, -1},
    {F::no_groups, F::tied_routes, -1},
    {F::no_groups, F::start_in_several, -1},
    {F::no_groups, F::end_in_several, -1},
    {F::no_groups, F::negative_size, -1},
    {F::one_group, F::no_route, -1},
    {F::one_group, F::answer_1, -1},
    {F::one_group, F::through_every_group, -1},
    {F::one_group, F::tied_routes, -1},
    {F::one_group, F::start_in_several, -1},
    {F::one_group, F::end_in_several, -1},
    // A group of every element holds both ends: the answer is 0.
    {F::full_group, F::start_unheld, -1},
    {F::full_group, F::end_unheld, -1},
    {F::full_group, F::no_route, -1},
    {F::full_group, F::answer_1, -1},
    {F::full_group, F::through_every_group, -1},
    {F::largest, F::empty_group, -1},
    {F::largest, F::negative_size, -1},
    {F::largest, F::start_unheld, -1},
    {F::largest, F::end_unheld, -1},
    {F::largest, F::no_route, -1},
    {F::largest, F::answer_1, -1},
    {F::largest, F::through_every_group, -1},
    // Equal start and end values answer 0, and no route between them.
    {F::start_is_end, F::no_route, -1},
    {F::start_is_end, F::same_group, -1},
    {F::start_is_end, F::answer_1, -1},
    {F::start_is_end, F::through_every_group, -1},
    {F::start_is_end, F::tied_routes, -1},
    {F::start_is_end, F::equal_elements, -1},
    // An end that no group holds ends no route.
    {F::start_unheld, F::no_route, -1},
    {F::start_unheld, F::same_group, -1},
    {F::start_unheld, F::answer_1, -1},
    {F::start_unheld, F::through_every_group, -1},
    {F::start_unheld, F::tied_routes, -1},
    {F::start_unheld, F::start_in_several, -1},
    {F::end_unheld, F::no_route, -1},
    {F::end_unheld, F::same_group, -1},
    {F::end_unheld, F::answer_1, -1},
    {F::end_unheld, F::through_every_group, -1},
    {F::end_unheld, F::tied_routes, -1},
    {F::end_unheld, F::end_in_several, -1},
    // The answers, one to an instance.
    {F::no_route, F::same_group, -1},
    {F::no_route, F::answer_1, -1},
    {F::no_route, F::through_every_group, -1},
    {F::no_route, F::tied_routes, -1},
    {F::same_group, F::answer_1, -1},
    {F::same_group, F::through_every_group, -1},
    // A route through every group has one group a step: one holds the
    // start, one the end, none is empty, and no other route is as short.
    {F::through_every_group, F::tied_routes, -1},
    {F::through_every_group, F::start_in_several, -1},
    {F::through_every_group, F::end_in_several, -1},
    {F::through_every_group, F::empty_group, -1},
    {F::through_every_group, F::negative_size, -1},
    {F::answer_1, F::through_every_group, F::hundred_groups},
    // One element at both ends: a group that holds one holds both.
    {F::equal_elements, F::no_route, -1},
    {F::equal_elements, F::answer_1, -1},
    {F::equal_elements, F::through_every_group, -1},
    {F::equal_elements, F::start_unheld, F::end_in_several},
    {F::equal_elements, F::end_unheld, F::start_in_several},
    {F::start_is_end, F::start_unheld, F::end_in_several},
    {F::start_is_end, F::end_unheld, F::start_in_several},
    // The text ends before the end value, or at an end-of-file mark.
    {F::missing_numbers, F::text_after_end, -1},
    {F::eof_mark, F::text_after_end, -1},
    {F::missing_numbers, F::end_unheld, F::element_0},
    // The one group is empty, or it holds something.
    {F::one_group, F::empty_group, F::negative_size},
    {F::one_group, F::empty_group, F::full_group},
    {F::one_group, F::negative_size, F::full_group},
    {F::one_group, F::empty_group, F::repeated_element},
    {F::one_group, F::negative_size, F::repeated_element},
    {F::one_group, F::empty_group, F::element_0},
    {F::one_group, F::negative_size, F::element_0},
    {F::one_group, F::empty_group, F::element_255},
    {F::one_group, F::negative_size, F::element_255},
    {F::one_group, F::empty_group, F::same_group},
    {F::one_group, F::negative_size, F::same_group},
};

} // namespace

int clashing(Features features, int (&clash)[3]) {
    // A pair where there is one, else a three.
    for (int size = 2; size <= 3; ++size) {
        for (const Clash& c : clashes) {
            const int in = c.features[2] < 0 ? 2 : 3;
            if (in != size) {
                continue;
            }
            bool all = true;
            for (int i = 0; i < in; ++i) {
                all = all && wants(features, c.features[i]);
            }
            if (all) {
                // In the order of the features.
                for (int i = 0; i < 3; ++i) {
                    clash[i] = c.features[i];
                }
                for (int i = 1; i < in; ++i) {
                    for (int j = i; j > 0 && clash[j - 1] > clash[j]; --j) {
                        const int t = clash[j];
                        clash[j] = clash[j - 1];
                        clash[j - 1] = t;
                    }
                }
                return size;
            }
        }
    }
    return 0;
}

int feature_named(const char* name) {
    for (int f = 0; f < feature_count; ++f) {
        if (std::strcmp(name, feature_name(f)) == 0) {
            return f;
        }
    }
    return -1;
}

namespace {

// ---- The draws

// A small generator of our own, so that a seed gives the same draws on
// every system and build: a 64-bit linear congruential one, as Knuth gives
// it for MMIX, of which the high half is drawn.
class Draws {
  public:
    explicit Draws(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ULL + 1) { (void)next(); }

    std::uint32_t next() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(state_ >> 32U);
    }
    // From 0 to n - 1, for n from 1 on.
    std::uint32_t below(std::uint32_t n) {
        return static_cast<std::uint32_t>(static_cast<std::uint64_t>(next()) * n >> 32U);
    }
    int from(int least, int most) {
        return least + static_cast<int>(below(static_cast<std::uint32_t>(most - least + 1)));
    }
    bool one_in(std::uint32_t n) { return below(n) == 0; }

  private:
    std::uint64_t state_;
};

// ---- The draft

constexpr int most_values = 300;

struct Group {
    Elements set;
    std::int32_t size; // k as the text gives it
    int count;         // the values written
    std::int32_t values[most_values];
};

// An instance as it will be written.
struct Draft {
    std::int32_t count;
    int groups;
    Group group[format::most_groups];
    std::int32_t start;
    std::int32_t end;
    bool missing; // the text ends before the end value
};
Draft draft;

// The elements that a draft's groups have taken for what they do, so that
// no other group holds them.
class Pool {
  public:
    void clear() { std::memset(taken_, 0, sizeof taken_); }
    void take(unsigned e) { taken_[e] = true; }
    [[nodiscard]] bool taken(unsigned e) const { return taken_[e]; }
    // A free element, which is then taken; 256 where none is left.
    unsigned draw(Draws& d) {
        unsigned free = 0;
        for (const bool t : taken_) {
            free += t ? 0U : 1U;
        }
        if (free == 0) {
            return format::elements;
        }
        unsigned pick = d.below(free);
        for (unsigned e = 0; e < format::elements; ++e) {
            if (!taken_[e] && pick-- == 0) {
                taken_[e] = true;
                return e;
            }
        }
        return format::elements;
    }

  private:
    bool taken_[format::elements];
};
Pool pool;

void hold(Group& g, unsigned e) {
    if (!g.set.holds(e) && g.count < most_values) {
        g.set.add(e);
        g.values[g.count++] = static_cast<std::int32_t>(e);
    }
}

// Gives `g` up to `most` elements of its own, which no other group holds.
void privates(Draws& d, Group& g, int most) {
    for (int n = d.from(0, most); n > 0; --n) {
        const unsigned e = pool.draw(d);
        if (e < format::elements) {
            hold(g, e);
        }
    }
}

// The shape of the answer.
enum class Shape { equal, both, chain, apart };

// Roles that groups take, before they have places.
enum class Role { both, chain, start, end, full, empty, negative, holder, filler };

struct Ask {
    Features wanted = 0;
    int least_groups = 0;
    int most_groups = format::most_groups;
    bool dense = false; // every group of 256 members drawn at random
};

// Fills the draft's groups in a random order of places.
int places[format::most_groups];

void shuffle(Draws& d, int* at, int n) {
    for (int i = n - 1; i > 0; --i) {
        const int j = static_cast<int>(d.below(static_cast<std::uint32_t>(i + 1)));
        const int t = at[i];
        at[i] = at[j];
        at[j] = t;
    }
}

bool draw_draft(Draws& d, const Ask& ask) {
    std::memset(&draft, 0, sizeof draft);
    pool.clear();
    const Features w = ask.wanted;
    if (ask.least_groups > ask.most_groups) {
        return false;
    }
    const auto want = [w](int f) { return wants(w, f); };

    // How many groups there may be.
    int least = ask.least_groups;
    int most = ask.most_groups;
    if (want(F::no_groups)) {
        most = 0;
    }
    if (want(F::one_group)) {
        least = least > 1 ? least : 1;
        most = most < 1 ? most : 1;
    }
    if (want(F::hundred_groups) || want(F::largest)) {
        least = format::most_groups;
    }

    // The shape of the answer, among those that the features leave.
    const bool ends_equal = want(F::start_is_end);
    bool can[4] = {
        !(want(F::same_group) || want(F::tied_routes) || want(F::no_route) || want(F::answer_1) ||
          want(F::through_every_group) || want(F::equal_elements)),
        !(ends_equal || want(F::answer_1) || want(F::through_every_group) || want(F::no_route) ||
          want(F::start_unheld) || want(F::end_unheld)),
        !(ends_equal || want(F::same_group) || want(F::full_group) || want(F::largest) ||
          want(F::equal_elements) || want(F::no_route) || want(F::start_unheld) ||
          want(F::end_unheld)),
        !(ends_equal || want(F::same_group) || want(F::answer_1) || want(F::through_every_group) ||
          want(F::tied_routes) || want(F::full_group) || want(F::largest)),
    };
    if (least > most) {
        return false;
    }
    // The features' own groups come out of the room first; the shapes that
    // need more than is left are out.
    int room = most - (want(F::full_group) && !want(F::largest) ? 1 : 0) -
               (want(F::empty_group) ? 1 : 0) - (want(F::negative_size) ? 1 : 0);
    const int several =
        want(F::tied_routes) || want(F::start_in_several) || want(F::end_in_several) ? 1 : 0;
    if (room < 1 + several - (want(F::full_group) ? 1 : 0)) {
        can[1] = false;
    }
    if (room < 2 + several + (want(F::end_in_several) ? 1 : 0)) {
        can[2] = false;
    }
    if (want(F::no_route) && room < 2) {
        can[3] = false;
    }
    // Equal values hold one element, held or not at both ends alike.
    if ((want(F::start_unheld) || want(F::end_unheld)) &&
        (want(F::start_in_several) || want(F::end_in_several))) {
        can[0] = false;
    }
    // Where the text stops before the end value, the end's element is 0,
    // which element-0 then has a group hold.
    const bool end_held = want(F::missing_numbers) && want(F::element_0);
    if (end_held && want(F::equal_elements)) {
        can[3] = false;
    }
    const unsigned weight[4] = {1, 2, 4, 2};
    unsigned total = 0;
    for (int s = 0; s < 4; ++s) {
        total += can[s] ? weight[s] : 0;
    }
    if (total == 0) {
        return false;
    }
    unsigned pick = d.below(total);
    int s = 0;
    while (!can[s] || pick >= weight[s]) {
        pick -= can[s] ? weight[s] : 0;
        ++s;
    }
    const auto shape = static_cast<Shape>(s);

    // The ends' elements: one for both where the values are equal or
    // wrap to one; 0 at the end where the text stops before it.
    const bool one_element = shape == Shape::equal || want(F::equal_elements);
    const unsigned end_element = want(F::missing_numbers) ? 0U : d.below(format::elements);
    pool.take(end_element);
    const unsigned start_element = one_element ? end_element : pool.draw(d);

    // The roles that the shape takes, then the features' own groups: a
    // count that the shape may choose fits the room left, and one that a
    // feature asks takes its room.
    const auto fit = [&room](int drawn, int needed) {
        const int n = drawn < room ? (drawn > needed ? drawn : needed) : needed;
        room -= n;
        return n;
    };
    Role roles[format::most_groups + 8];
    int count = 0;
    int chain_length = 0;
    const auto add = [&roles, &count](Role role, int n) {
        for (int i = 0; i < n && count < format::most_groups + 8; ++i) {
            roles[count++] = role;
        }
    };
    switch (shape) {
    case Shape::equal: {
        const bool held = want(F::start_in_several) || want(F::end_in_several);
        const bool unheld = want(F::start_unheld) || want(F::end_unheld);
        add(Role::start, unheld ? 0
                                : fit(held ? d.from(2, 3) : d.from(0, 2), held       ? 2
                                                                          : end_held ? 1
                                                                                     : 0));
        break;
    }
    case Shape::both: {
        // A group of every element is one of them.
        const int full = want(F::full_group) ? 1 : 0;
        const int needed =
            (want(F::tied_routes) || want(F::start_in_several) || want(F::end_in_several) ? 2 : 1) -
            full;
        add(Role::both, fit(d.from(1, 2) - full, needed));
        break;
    }
    case Shape::chain: {
        // A second first step to the same second group makes a tie.
        const int tie = want(F::tied_routes) ? 1 : 0;
        const int starts = want(F::start_in_several) && tie == 0 ? 1 : 0;
        const int ends = want(F::end_in_several) ? 1 : 0;
        const int longest = room - tie - starts - ends;
        if (want(F::answer_1)) {
            chain_length = 2;
        } else if (want(F::through_every_group)) {
            chain_length = d.from(least > 2 ? least : 2, most);
        } else if (longest >= 2) {
            chain_length = d.from(2, longest);
        } else {
            return false;
        }
        add(Role::chain, chain_length);
        add(Role::start, tie + starts);
        add(Role::end, ends);
        room -= chain_length + tie + starts + ends;
        break;
    }
    case Shape::apart: {
        // Either end held, or both, apart; none for one element at both.
        const bool apart = want(F::no_route);
        const int start_needed = want(F::start_in_several) ? 2 : apart ? 1 : 0;
        const int end_needed = want(F::end_in_several) ? 2 : apart || end_held ? 1 : 0;
        int starts = want(F::start_unheld) || (one_element && !apart) ? 0 : d.from(0, 2);
        int ends = want(F::end_unheld) || one_element ? 0 : d.from(0, 2);
        if (starts > 0 && ends > 0 && !apart && d.one_in(2)) {
            (start_needed > 0 ? ends : starts) = 0;
        }
        add(Role::start, fit(starts, start_needed));
        add(Role::end, fit(ends, end_needed));
        break;
    }
    }
    if (want(F::full_group) && !want(F::largest)) {
        roles[count++] = Role::full;
    }
    if (want(F::empty_group)) {
        roles[count++] = Role::empty;
    }
    if (want(F::negative_size)) {
        roles[count++] = Role::negative;
    }
    // A judge's largest: every group of members drawn at random.
    if (ask.dense) {
        count = 0;
    }
    // A group that holds something, for the features that ask one.
    if (count == 0 && (want(F::repeated_element) || want(F::element_0) || want(F::element_255))) {
        roles[count++] = Role::holder;
    }

    // The groups: all the roles, and fillers up to a count drawn; a route
    // through every group takes them all.
    if (count > most) {
        return false;
    }
    const int groups = want(F::through_every_group) ? chain_length
                       : least > count              ? d.from(least, most)
                                                    : d.from(count, most);
    if (groups < count || groups > most || (want(F::through_every_group) && count != groups)) {
        return false;
    }
    while (count < groups) {
        roles[count++] = Role::filler;
    }
    draft.groups = groups;
    for (int g = 0; g < groups; ++g) {
        places[g] = g;
    }
    shuffle(d, places, groups);

    // The route's groups, in their places.
    unsigned link = format::elements; // the element that the last chain group shares on
    int chain_at = 0;
    int first_chain = -1;
    int second_chain = -1;
    for (int r = 0; r < groups; ++r) {
        Group& g = draft.group[places[r]];
        switch (roles[r]) {
        case Role::both:
            hold(g, start_element);
            hold(g, end_element);
            privates(d, g, 3);
            break;
        case Role::chain: {
            if (chain_at == 0) {
                hold(g, start_element);
                first_chain = places[r];
            } else {
                hold(g, link);
            }
            if (chain_at == 1) {
                second_chain = places[r];
            }
            if (chain_at + 1 == chain_length) {
                hold(g, end_element);
            } else {
                link = pool.draw(d);
                if (link >= format::elements) {
                    return false;
                }
                hold(g, link);
            }
            privates(d, g, 2);
            ++chain_at;
            break;
        }
        case Role::start:
            hold(g, start_element);
            privates(d, g, 2);
            break;
        case Role::end:
            hold(g, end_element);
            privates(d, g, 2);
            break;
        case Role::full:
            for (unsigned e = 0; e < format::elements; ++e) {
                hold(g, e);
            }
            break;
        case Role::empty:
            break;
        case Role::negative:
            g.size = -d.from(1, 3);
            break;
        case Role::holder:
        case Role::filler:
            break;
        }
    }
    // A tie on a chain: a second group that holds the start and the first
    // link, beside the first.
    if (shape == Shape::chain && want(F::tied_routes)) {
        for (int r = 0; r < groups; ++r) {
            if (roles[r] == Role::start) {
                const Group& first = draft.group[first_chain];
                for (int v = 0; v < first.count; ++v) {
                    const auto e = static_cast<unsigned>(first.values[v]);
                    if (draft.group[second_chain].set.holds(e)) {
                        hold(draft.group[places[r]], e);
                    }
                }
                break;
            }
        }
    }
    // The fillers, of elements that nothing of the route takes.
    for (int r = 0; r < groups; ++r) {
        Group& g = draft.group[places[r]];
        if (roles[r] != Role::filler && roles[r] != Role::holder) {
            continue;
        }
        if (ask.dense) {
            for (int i = 0; i < 256; ++i) {
                const unsigned e = d.below(format::elements);
                g.set.add(e);
                g.values[g.count++] = static_cast<std::int32_t>(e);
            }
            continue;
        }
        const bool large = d.one_in(16);
        const int fewest = roles[r] == Role::holder ? 1 : 0;
        int size = large ? d.from(fewest, 256) : d.from(fewest, 6);
        for (int tries = 0; size > 0 && tries < 4 * 256; ++tries) {
            const unsigned e = d.below(format::elements);
            if (!pool.taken(e) && e != start_element && e != end_element && !g.set.holds(e)) {
                hold(g, e);
                --size;
            }
        }
    }
    if (want(F::largest)) {
        for (int g = 0; g < groups; ++g) {
            draft.group[g].count = 0;
            draft.group[g].set = {};
            for (unsigned e = 0; e < format::elements; ++e) {
                hold(draft.group[g], e);
            }
        }
    }

    // Elements 0 and 255 where asked and nothing holds them: in a group
    // that holds something, as its own.
    for (const auto& [f, e] : {std::pair{F::element_0, 0U}, std::pair{F::element_255, 255U}}) {
        if (!want(f)) {
            continue;
        }
        int holder = -1;
        int nonempty = -1;
        for (int g = 0; g < groups; ++g) {
            holder = draft.group[g].set.holds(e) ? g : holder;
            nonempty = draft.group[g].count > 0 && draft.group[g].size >= 0 ? g : nonempty;
        }
        if (holder < 0 && (nonempty < 0 || e == start_element || e == end_element)) {
            return false;
        }
        if (holder < 0) {
            hold(draft.group[nonempty], e);
        }
    }

    // The values as written: in a random order, a repeat where asked.
    for (int g = 0; g < groups; ++g) {
        Group& group = draft.group[g];
        shuffle(d, group.values, group.count);
    }
    if (want(F::repeated_element)) {
        int chosen = -1;
        for (int g = 0, seen = 0; g < groups; ++g) {
            if (draft.group[g].count > 0 && draft.group[g].size >= 0 &&
                d.one_in(static_cast<std::uint32_t>(++seen))) {
                chosen = g;
            }
        }
        if (chosen < 0) {
            return false;
        }
        Group& g = draft.group[chosen];
        g.values[g.count] = g.values[d.below(static_cast<std::uint32_t>(g.count))];
        ++g.count;
    }
    for (int g = 0; g < groups; ++g) {
        if (draft.group[g].size >= 0) {
            draft.group[g].size = draft.group[g].count;
        } else {
            draft.group[g].count = 0;
        }
    }

    // The ends' values.
    draft.start = static_cast<std::int32_t>(start_element);
    draft.end = static_cast<std::int32_t>(end_element);
    draft.missing = want(F::missing_numbers);
    if (want(F::equal_elements)) {
        if (draft.missing) {
            draft.start += 256;
        } else {
            draft.end += 256 * d.from(1, 3);
        }
    }
    // A wrapped value: a member, or where there is none, the start (and the
    // end with it where they are equal).
    if (want(F::wrapped_value) && !want(F::equal_elements)) {
        int chosen = -1;
        for (int g = 0, seen = 0; g < groups; ++g) {
            if (draft.group[g].count > 0 && d.one_in(static_cast<std::uint32_t>(++seen))) {
                chosen = g;
            }
        }
        const std::int32_t turns = d.one_in(2) ? 256 * d.from(1, 4) : -256 * d.from(1, 4);
        if (chosen >= 0) {
            Group& g = draft.group[chosen];
            g.values[d.below(static_cast<std::uint32_t>(g.count))] += turns;
        } else if (shape == Shape::equal && draft.missing) {
            return false;
        } else {
            draft.start += turns;
            if (shape == Shape::equal) {
                draft.end += turns;
            }
        }
    }
    draft.count = d.from(1, 256);
    return true;
}

// ---- In memory

// A console over bytes in memory: reads them, and keeps what is written on
// standard output, up to its room. A draft is written to it as text, and
// read back from it as --overview reads a file.
struct Memory {
    const unsigned char* data;
    std::size_t size;
    std::size_t at;
    unsigned char* out;
    std::size_t room;
    std::size_t written;
};

long read_memory(void* context, unsigned char* data, std::size_t size) {
    auto& m = *static_cast<Memory*>(context);
    const std::size_t n = m.size - m.at < size ? m.size - m.at : size;
    std::memcpy(data, m.data + m.at, n);
    m.at += n;
    return static_cast<long>(n);
}

long write_memory(void* context, int stream, const unsigned char* data, std::size_t size) {
    auto& m = *static_cast<Memory*>(context);
    if (stream == standard_output) {
        const std::size_t n = m.room - m.written < size ? m.room - m.written : size;
        std::memcpy(m.out + m.written, data, n);
        m.written += n;
    }
    return static_cast<long>(size);
}

Console memory_console(Memory& m) {
    return Console{read_memory, write_memory, &m, false, "\n"};
}

// ---- The text

constexpr std::size_t most_text = std::size_t{512} * 1024;
unsigned char text[most_text];
std::size_t text_size = 0;

// Writes the draft as text, with the readings that `wanted` asks for:
// false where it does not fit.
bool write_draft(Draws& d, Features wanted) {
    const auto want = [wanted](int f) { return wants(wanted, f); };
    // The count N, perhaps in hexadecimal, perhaps a token of 32 bytes that
    // the group count follows at once.
    char count[40];
    int size = 0;
    {
        char digits[16];
        int n = 0;
        auto v = static_cast<std::uint32_t>(draft.count);
        const bool hex = want(F::hex_number);
        const char* alphabet = d.one_in(2) ? "0123456789abcdef" : "0123456789ABCDEF";
        do {
            digits[n++] = hex ? alphabet[v % 16U] : static_cast<char>('0' + v % 10U);
            v /= hex ? 16U : 10U;
        } while (v != 0);
        if (hex) {
            count[size++] = '$';
        }
        if (want(F::long_token)) {
            while (size + n < static_cast<int>(format::longest_token)) {
                count[size++] = '0';
            }
        }
        while (n > 0) {
            count[size++] = digits[--n];
        }
        count[size] = '\0';
    }
    Memory m{nullptr, 0, 0, text, most_text, 0};
    {
        Text out(memory_console(m), standard_output);
        out << count << (want(F::long_token) ? "" : " ") << std::int64_t{draft.groups} << "\n";
        for (int g = 0; g < draft.groups; ++g) {
            const Group& group = draft.group[g];
            out << std::int64_t{group.size};
            for (int v = 0; v < group.count; ++v) {
                out << " " << std::int64_t{group.values[v]};
            }
            out << "\n";
        }
        out << (want(F::control_byte) ? "\x01" : "") << std::int64_t{draft.start};
        if (draft.missing) {
            out << (want(F::eof_mark) ? "\x1a" : "\n");
        } else {
            out << " " << std::int64_t{draft.end} << "\n"
                << (want(F::eof_mark)         ? "\x1a"
                    : want(F::text_after_end) ? "the end\n"
                                              : "");
        }
    }
    text_size = m.written;
    return text_size < most_text;
}

// ---- Reading it back

// The kinds of slip that the features asked are readings of.
unsigned kinds_of(Features wanted) {
    unsigned kinds = 0;
    const std::pair<int, unsigned> readings[] = {
        {F::wrapped_value, slip::wrapped_value},   {F::equal_elements, slip::wrapped_value},
        {F::negative_size, slip::negative_size},   {F::missing_numbers, slip::missing_numbers},
        {F::long_token, slip::long_token},         {F::control_byte, slip::control_byte},
        {F::text_after_end, slip::text_after_end},
    };
    for (const auto& [f, kind] : readings) {
        kinds |= wants(wanted, f) ? kind : 0U;
    }
    return kinds;
}

// Whether the text is clean but for the readings asked, and reaches every
// feature asked, as --overview tells it.
bool reaches(Features wanted) {
    static Findings found;
    Memory m{text, text_size, 0, nullptr, 0, 0};
    inspect(memory_console(m), found, Reach::on, kinds_of(wanted));
    if (!found.clean()) {
        return false;
    }
    const std::int32_t moves = answer(found.instance);
    bool reached[feature_count];
    reach(found, moves, reached);
    for (int f = 0; f < feature_count; ++f) {
        if (wants(wanted, f) && !reached[f]) {
            return false;
        }
    }
    return true;
}

// How many drafts are drawn before --make gives up.
constexpr int most_tries = 2000;

// Draws instances from `seed` until one reaches what `ask` wants, into
// `text`: how many it drew, or 0 where none did.
int find(const Ask& ask, std::uint64_t seed) {
    Draws d(seed);
    for (int t = 1; t <= most_tries; ++t) {
        if (draw_draft(d, ask) && write_draft(d, ask.wanted) && reaches(ask.wanted)) {
            return t;
        }
    }
    return 0;
}

} // namespace

int drafts(Features features, std::uint32_t seed) {
    return find({features}, seed);
}

int make(const Console& console, Features features, std::uint32_t seed) {
    if (find({features}, seed) == 0) {
        complain(console, "--make",
                 "no instance found with every feature named, in as many drafts as it draws; "
                 "another --seed may find one");
        return 1;
    }
    Text out(console, standard_output);
    out.bytes(text, text_size);
    return 0;
}

namespace {

// Writes `size` bytes into `dir`/`name`: 0, or 1 where that fails, which
// is said on standard error with the file's name.
int write_into(const Console& console, const char* dir, const char* name, const char* ending,
               const unsigned char* data, std::size_t size) {
    static char path[32768];
    std::size_t at = 0;
    for (const char* part : {dir, "/", name, ending}) {
        const std::size_t length = std::strlen(part);
        if (at + length >= sizeof path) {
            complain(console, name, "the path is too long");
            return 1;
        }
        std::memcpy(path + at, part, length);
        at += length;
    }
    path[at] = '\0';
    if (const long failed = system::write_file(path, data, size); failed != 0) {
        complain(console, path, system::reason(-failed));
        return 1;
    }
    return 0;
}

// Writes the instance in `text` as `name`.in and what a run prints for it
// as `name`.ans: the exit status, 0 or 1.
int write_case(const Console& console, const char* dir, const char* name) {
    static unsigned char answered[64];
    Memory m{text, text_size, 0, answered, sizeof answered, 0};
    (void)run(memory_console(m));
    const int in = write_into(console, dir, name, ".in", text, text_size);
    const int ans = write_into(console, dir, name, ".ans", answered, m.written);
    return in | ans;
}

} // namespace

int make_suite(const Console& console, const char* dir, std::uint32_t seed) {
    if (const long failed = system::make_folder(dir); failed != 0) {
        complain(console, dir, system::reason(-failed));
        return 1;
    }
    int status = 0;
    // Each feature from a seed of its own, so that each file stands the
    // same whatever the others are.
    for (int f = 0; f < feature_count; ++f) {
        const std::uint64_t own = std::uint64_t{seed} * feature_count + static_cast<unsigned>(f);
        if (find({Features{1} << static_cast<unsigned>(f)}, own) == 0) {
            complain(console, feature_name(f), "no instance found that reaches it");
            status = 1;
            continue;
        }
        status |= write_case(console, dir, feature_name(f));
    }
    // Instances of growing size, the last a judge's largest.
    struct Size {
        int least;
        int most;
        bool dense;
    };
    constexpr Size sizes[] = {
        {2, 8, false}, {10, 25, false}, {40, 60, false}, {100, 100, false}, {100, 100, true}};
    int index = 0;
    for (const Size& size : sizes) {
        ++index;
        const std::uint64_t own =
            (std::uint64_t{seed} + 1) * 1000003U + static_cast<unsigned>(index);
        char name[16] = "random-00";
        name[7] = static_cast<char>('0' + index / 10);
        name[8] = static_cast<char>('0' + index % 10);
        if (find({0, size.least, size.most, size.dense}, own) == 0) {
            complain(console, name, "no instance found of that size");
            status = 1;
            continue;
        }
        status |= write_case(console, dir, name);
    }
    return status;
}

} // namespace grpdist
