// grpdist --make: instances that reach what a setter asks, drawn from a
// seed. A draft is built to reach it by construction, in steps within
// what the plan allows (plan.h): the answer and its shape (equal start
// and end values, groups that hold both, a chain of groups, or no route),
// the ends' elements, the roles of its groups and their count, their
// places, what each group holds, and last the text with the readings
// asked. The groups of a route take elements of their own, so that no
// draw makes a way that the shape does not have. Every draft is then read
// as --overview reads it, by the check's own inspection held to the
// strict layout, and kept only where that finds everything asked and
// nothing left out; otherwise another is drawn, up to a bound.
#include "make.h"

#include "memory-console.h"
#include "text.h"

#include <cstring>
#include <initializer_list>
#include <utility>

namespace grpdist {

namespace {

// ---- The draws

// SplitMix64, so that a seed gives the same draws on every system and
// build, and neighbouring seeds unrelated ones: each draw is a state that
// moves on by a constant, mixed.
class Draws {
  public:
    explicit Draws(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        state_ += 0x9E3779B97F4A7C15ULL;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30U)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27U)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31U);
    }
    // From 0 to n - 1, for n from 1 on.
    std::uint32_t below(std::uint32_t n) {
        return static_cast<std::uint32_t>((next() >> 32U) * n >> 32U);
    }
    // From `least` to `most`, both in; `least` where the range is empty.
    std::int64_t from(std::int64_t least, std::int64_t most) {
        if (most <= least) {
            return least;
        }
        const auto span = static_cast<std::uint64_t>(most - least) + 1;
        return least + static_cast<std::int64_t>(span <= 0xFFFFFFFFU
                                                     ? below(static_cast<std::uint32_t>(span))
                                                     : next() % span);
    }
    int pick(int least, int most) { return static_cast<int>(from(least, most)); }
    bool one_in(std::uint32_t n) { return below(n) == 0; }

  private:
    std::uint64_t state_;
};

template <typename T> void shuffle(Draws& d, T* at, int n) {
    for (int i = n - 1; i > 0; --i) {
        const int j = static_cast<int>(d.below(static_cast<std::uint32_t>(i + 1)));
        const T t = at[i];
        at[i] = at[j];
        at[j] = t;
    }
}

// ---- The draft

constexpr int most_values = 300;

struct Group {
    format::Elements set;
    std::int32_t size; // k as the text gives it
    int count;         // the values written
    int fixed;         // the first values, which the group holds for its role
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

// The elements that a draft's route has taken, so that no other group
// holds them; the elements that a draft must not hold at all are taken
// before anything is drawn.
class Pool {
  public:
    void clear() { std::memset(taken_, 0, sizeof taken_); }
    void take(unsigned e) { taken_[e] = true; }
    void give_back(unsigned e) { taken_[e] = false; }
    [[nodiscard]] bool taken(unsigned e) const { return taken_[e]; }
    [[nodiscard]] int free() const {
        int n = 0;
        for (const bool t : taken_) {
            n += t ? 0 : 1;
        }
        return n;
    }
    // A free element, which is then taken; 256 where none is left.
    unsigned draw(Draws& d) {
        const int n = free();
        if (n == 0) {
            return format::elements;
        }
        unsigned pick = d.below(static_cast<std::uint32_t>(n));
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

bool hold(Group& g, unsigned e) {
    if (g.set.holds(e) || g.count >= most_values) {
        return false;
    }
    g.set.add(e);
    g.values[g.count++] = static_cast<std::int32_t>(e);
    return true;
}

// What a group is there for, before it has a place.
enum class Role { both, chain, tie, start, end, full, empty, negative, holder, filler };

// How a draft is being built: what the plan allows, and what each step
// has chosen for the next.
struct Build {
    explicit Build(const Plan& p) : plan(p) {}

    const Plan& plan;
    Shape shape = Shape::equal;
    Shaped shaped;
    int answer = 0;
    int length = 0; // of a chain
    TieAt tie_at = TieAt::nowhere;
    bool one_element = false;
    unsigned start_element = 0;
    unsigned end_element = 0;
    Role roles[format::most_groups + 8] = {};
    int count = 0;                        // of roles
    int places[format::most_groups] = {}; // the group that each role takes

    [[nodiscard]] bool wants(unsigned needs) const { return plan.needs_all(needs); }
    [[nodiscard]] bool avoids(unsigned needs) const { return plan.avoids_any(needs); }
    [[nodiscard]] bool sized() const { return (plan.ask.given & target::sizes) != 0; }
    void add_roles(Role role, int n) {
        for (int i = 0; i < n && count < format::most_groups + 8; ++i) {
            roles[count++] = role;
        }
    }
};

// ---- Step 1: the answer and its shape

// How often each shape is drawn among those that can be: a chain the
// most, as it alone gives answers above 0, and equal values the least,
// as they answer 0 whatever the groups hold.
constexpr unsigned shape_weight[shape_count] = {1, 2, 5, 2};

// A quarter of the routes drawn are short, of at most this many moves,
// the small cases that a setter reads; the others are of any length.
constexpr int short_route = 5;

// One of the shapes that `open` marks, by their weights.
Shape weighted(Draws& d, const bool (&open)[shape_count]) {
    unsigned total = 0;
    for (int s = 0; s < shape_count; ++s) {
        total += open[s] ? shape_weight[s] : 0;
    }
    unsigned pick = d.below(total);
    int s = 0;
    while (!open[s] || pick >= shape_weight[s]) {
        pick -= open[s] ? shape_weight[s] : 0;
        ++s;
    }
    return static_cast<Shape>(s);
}

// The answer, and the shape that gives it. An answer asked as a range is
// drawn evenly from the answers that can be given; otherwise the shape
// is drawn first.
bool draw_answer(Draws& d, Build& b) {
    Shaped shaped[shape_count];
    Counts given[shape_count]; // the answers that each shape can give
    Counts any;
    for (int s = 0; s < shape_count; ++s) {
        const auto shape = static_cast<Shape>(s);
        shaped[s] = grpdist::shaped(b.plan, shape);
        for (int a = -1; shaped[s].holds && a < format::most_groups; ++a) {
            if (shaped[s].answers.has(a) && gives(b.plan, shape, shaped[s], a)) {
                given[s].add(a);
                any.add(a);
            }
        }
    }
    if (any.empty()) {
        return false;
    }
    bool open[shape_count];
    if ((b.plan.ask.given & target::answer) != 0) {
        b.answer = any.nth_from(
            -1, static_cast<int>(d.below(static_cast<std::uint32_t>(any.count_from(-1)))));
        for (int s = 0; s < shape_count; ++s) {
            open[s] = given[s].has(b.answer);
        }
        b.shape = weighted(d, open);
    } else {
        for (int s = 0; s < shape_count; ++s) {
            open[s] = !given[s].empty();
        }
        b.shape = weighted(d, open);
        const Counts& lengths = given[static_cast<int>(b.shape)];
        const int first = lengths.least();
        const int shorts = lengths.count_from(first) - lengths.count_from(short_route + 1);
        const int n = shorts > 0 && d.one_in(4) ? shorts : lengths.count_from(first);
        b.answer =
            lengths.nth_from(first, static_cast<int>(d.below(static_cast<std::uint32_t>(n))));
    }
    b.shaped = shaped[static_cast<int>(b.shape)];
    if (b.shape == Shape::chain) {
        b.length = b.answer + 1;
        b.tie_at = b.wants(need::tie) ? tie_place(b.shaped, b.length) : TieAt::nowhere;
    }
    return true;
}

// ---- Step 2: the ends' elements

// The elements that the draft must not hold, which nothing then draws.
bool avoided[format::elements];

// One element for both where the values are equal or wrap to one; 0 at
// the end where the text stops before it.
void draw_ends(Draws& d, Build& b) {
    std::memset(avoided, 0, sizeof avoided);
    for (const auto& [needed, e] :
         {std::pair{need::element_0, 0U}, std::pair{need::element_255, 255U}}) {
        if (b.avoids(needed)) {
            avoided[e] = true;
            pool.take(e);
        }
    }
    b.one_element = b.shape == Shape::equal || b.wants(need::one_element);
    if (b.wants(need::end_missing)) {
        b.end_element = 0;
        pool.take(0);
    }
    // An element that a group is to hold for a feature is no end's, which
    // might be held by none.
    bool kept[2] = {};
    for (const auto& [needed, e] :
         {std::pair{need::element_0, 0U}, std::pair{need::element_255, 255U}}) {
        if (b.wants(needed) && !pool.taken(e)) {
            kept[e == 0 ? 0 : 1] = true;
            pool.take(e);
        }
    }
    if (!b.wants(need::end_missing)) {
        b.end_element = pool.draw(d);
    }
    b.start_element = b.one_element ? b.end_element : pool.draw(d);
    for (const auto& [i, e] : {std::pair{0, 0U}, std::pair{1, 255U}}) {
        if (kept[i]) {
            pool.give_back(e);
        }
    }
}

// ---- Step 3: the roles of the groups, and how many groups there are

int clamp(int v, int least, int most) {
    return v < least ? least : v > most ? most : v;
}

// The roles of the route that the shape takes: how many groups hold each
// end, drawn within what the plan allows. What a draw takes beyond the
// least comes out of `slack`, the groups that the count allows beyond
// what the roles need at the least.
void shape_roles(Draws& d, Build& b, int slack) {
    const Bounds start = b.shaped.start_held;
    const Bounds end = b.shaped.end_held;
    const int full = b.wants(need::full_group) && !b.wants(need::every_full) ? 1 : 0;
    // `drawn`, made to lie within `least` and `most` and to fit the slack.
    const auto fit = [&slack](int drawn, int least, int most) {
        const int n = clamp(clamp(drawn, least, most), least, least + slack);
        slack -= n - least;
        return n;
    };
    switch (b.shape) {
    case Shape::equal: {
        if (b.wants(need::every_full)) {
            return;
        }
        const int needed = start.least - full > 0 ? start.least - full : 0;
        const int drawn = needed >= 2 ? d.pick(2, 3) : d.pick(0, 2);
        b.add_roles(Role::start, fit(drawn, needed, start.most - full));
        return;
    }
    case Shape::both: {
        // The groups that hold both ends, the full one among them, then
        // those that hold one alone; where every group is full, the
        // fillers are all of them.
        if (b.wants(need::every_full)) {
            return;
        }
        const int least = b.wants(need::tie) ? 2 : full > 0 ? full : 1;
        const int most = b.avoids(need::tie) ? 1 : start.most < end.most ? start.most : end.most;
        const int holding = fit(d.pick(least, most > 2 ? 2 : most), least, most);
        b.add_roles(Role::both, holding - full);
        if (!b.one_element) {
            b.add_roles(Role::start, lone(b.plan, need::first_start, start.least - holding));
            b.add_roles(Role::end, lone(b.plan, need::first_end, end.least - holding));
        }
        return;
    }
    case Shape::chain:
        b.add_roles(Role::chain, b.length);
        b.add_roles(Role::tie, b.wants(need::tie) ? 1 : 0);
        b.add_roles(Role::start, lone(b.plan, need::first_start,
                                      start.least - 1 - (b.tie_at == TieAt::first ? 1 : 0)));
        b.add_roles(Role::end, lone(b.plan, need::first_end,
                                    end.least - 1 - (b.tie_at == TieAt::last ? 1 : 0)));
        return;
    case Shape::apart: {
        // Either end held, or both, apart; none for one element at both.
        int starts = b.one_element ? 0 : fit(d.pick(0, 2), start.least, start.most);
        int ends = b.one_element ? 0 : fit(d.pick(0, 2), end.least, end.most);
        const bool keep_apart = b.avoids(need::ends_apart) || b.plan.sizes.least > 128;
        if (starts > 0 && ends > 0 && !b.wants(need::ends_apart) && (keep_apart || d.one_in(2))) {
            (start.least == 0 ? starts : ends) = 0;
        }
        b.add_roles(Role::start, starts);
        b.add_roles(Role::end, ends);
        return;
    }
    }
}

// The roles, the groups that features ask of their own, and fillers up to
// a group count drawn evenly from those allowed; a route through every
// group takes them all, and one that must not, a group more.
bool draw_roles(Draws& d, Build& b) {
    const int least = least_groups(b.plan, b.shape, b.shaped, b.answer);
    shape_roles(d, b, b.plan.groups.most() - least);
    b.add_roles(Role::full, b.wants(need::full_group) && !b.wants(need::every_full) ? 1 : 0);
    b.add_roles(Role::empty, b.wants(need::empty_group) ? 1 : 0);
    b.add_roles(Role::negative, b.wants(need::negative) ? 1 : 0);
    // A judge's largest: every group of members drawn at random.
    if (b.plan.ask.dense) {
        b.count = 0;
    }
    b.add_roles(Role::holder, b.shaped.holder ? 1 : 0);
    const int fewest = b.count > least ? b.count : least;
    int groups = 0;
    if (b.shape == Shape::chain && b.wants(need::whole_route)) {
        groups = b.length;
        if (b.count != groups || !b.plan.groups.has(groups)) {
            return false;
        }
    } else {
        const int n = b.plan.groups.count_from(fewest);
        if (n == 0) {
            return false;
        }
        groups = b.plan.groups.nth_from(fewest,
                                        static_cast<int>(d.below(static_cast<std::uint32_t>(n))));
    }
    if (groups > format::most_groups || b.count > groups) {
        return false;
    }
    b.add_roles(Role::filler, groups - b.count);
    draft.groups = groups;
    return true;
}

// ---- Step 4: the places of the groups

// The two ends of a route.
enum class End { start, end };

// Whether role `r` holds the element of end `which`.
bool holds(const Build& b, int r, End which) {
    const bool end = which == End::end;
    switch (b.roles[r]) {
    case Role::both:
    case Role::full:
        return true;
    case Role::start:
        return !end;
    case Role::end:
        return end;
    case Role::chain:
        return r == (end ? b.length - 1 : 0);
    case Role::tie:
        return b.tie_at == (end ? TieAt::last : TieAt::first);
    default:
        return b.wants(need::every_full);
    }
}

// Swaps the places of roles `r` and `q`.
void swap_places(Build& b, int r, int q) {
    const int place = b.places[r];
    b.places[r] = b.places[q];
    b.places[q] = place;
}

// Gives role `r` the lowest place among the roles that hold end `which`.
void move_first(Build& b, int r, End which) {
    int to = r;
    for (int q = 0; q < draft.groups; ++q) {
        if (holds(b, q, which) && b.places[q] < b.places[to]) {
            to = q;
        }
    }
    swap_places(b, r, to);
}

// Gives role `r` the last place.
void move_last(Build& b, int r) {
    for (int q = 0; q < draft.groups; ++q) {
        if (b.places[q] == draft.groups - 1) {
            swap_places(b, r, q);
            return;
        }
    }
}

// The first role of `role`, or -1.
int first_role(const Build& b, Role role) {
    for (int r = 0; r < b.count; ++r) {
        if (b.roles[r] == role) {
            return r;
        }
    }
    return -1;
}

// Each role takes a group in a random order of places; then a group of
// the route takes the last place, and a group that holds one end alone
// the first among those that hold that end, where the plan asks it.
void draw_places(Draws& d, Build& b) {
    for (int g = 0; g < draft.groups; ++g) {
        b.places[g] = g;
    }
    shuffle(d, b.places, draft.groups);
    if (b.wants(need::last_route)) {
        const int route = first_role(b, b.shape == Shape::chain ? Role::chain : Role::both);
        move_last(b, route < 0 ? 0 : route + d.pick(0, b.shape == Shape::chain ? b.length - 1 : 0));
    }
    if (b.wants(need::first_start)) {
        move_first(b, first_role(b, Role::start), End::start);
    }
    if (b.wants(need::first_end)) {
        move_first(b, first_role(b, Role::end), End::end);
    }
}

// ---- Step 5: what the groups hold, and the values

// The size drawn for a group that holds `fixed` elements for its role and
// may take `free` more: within the sizes asked, or else a few more.
bool draw_size(Draws& d, const Build& b, int fixed, int free, int few, int& size) {
    if (!b.sized()) {
        size = fixed + d.pick(0, few < free ? few : free);
        return true;
    }
    const int least = b.plan.sizes.least > fixed ? b.plan.sizes.least : fixed;
    const int most = b.plan.sizes.most < fixed + free ? b.plan.sizes.most : fixed + free;
    size = d.pick(least, most);
    return least <= most;
}

// Gives `g` route elements of its own up to `size`, which no other group
// holds.
bool hold_own(Draws& d, Group& g, int size) {
    while (g.count < size) {
        const unsigned e = pool.draw(d);
        if (e >= format::elements || !hold(g, e)) {
            return false;
        }
    }
    return true;
}

// The route's groups, in their places: each holds what its role shares
// with the others, then elements of its own.
bool fill_route(Draws& d, Build& b) {
    unsigned links[format::most_groups + 1] = {};
    for (int i = 0; i + 1 < b.length; ++i) {
        links[i] = pool.draw(d);
    }
    int chain_at = 0;
    for (int r = 0; r < draft.groups; ++r) {
        Group& g = draft.group[b.places[r]];
        int few = 2;
        switch (b.roles[r]) {
        case Role::both:
            hold(g, b.start_element);
            hold(g, b.end_element);
            few = 3;
            break;
        case Role::chain:
            hold(g, chain_at == 0 ? b.start_element : links[chain_at - 1]);
            hold(g, chain_at + 1 == b.length ? b.end_element : links[chain_at]);
            ++chain_at;
            break;
        case Role::tie: {
            // Beside a chain group, sharing what it shares with its
            // neighbours.
            const int beside = b.tie_at == TieAt::first  ? 0
                               : b.tie_at == TieAt::last ? b.length - 1
                                                         : d.pick(1, b.length - 2);
            hold(g, beside == 0 ? b.start_element : links[beside - 1]);
            hold(g, beside + 1 == b.length ? b.end_element : links[beside]);
            break;
        }
        case Role::start:
            hold(g, b.start_element);
            break;
        case Role::end:
            hold(g, b.end_element);
            break;
        case Role::full:
            for (unsigned e = 0; e < format::elements; ++e) {
                hold(g, e);
            }
            continue;
        case Role::negative:
            g.size = static_cast<std::int32_t>(
                b.sized()
                    ? d.from(b.plan.sizes.least, b.plan.sizes.most < -1 ? b.plan.sizes.most : -1)
                    : -d.from(1, 3));
            continue;
        case Role::empty:
        case Role::holder:
        case Role::filler:
            continue;
        }
        g.fixed = g.count;
        int size = 0;
        if (!draw_size(d, b, g.count, pool.free(), few, size) || !hold_own(d, g, size)) {
            return false;
        }
    }
    return true;
}

// The elements that a group not of the route may hold: of a chain or of
// ends apart, those that no route group has; otherwise any, as no way
// shorter than one step comes of them, but the ends'. Where the plan
// leaves the ends open, a group that must be large holds them too.
int open_elements(const Build& b, bool with_ends, unsigned (&open)[format::elements]) {
    const bool route = b.shape == Shape::chain || b.shape == Shape::apart;
    int n = 0;
    for (unsigned e = 0; e < format::elements; ++e) {
        const bool end = e == b.start_element || e == b.end_element;
        if (!avoided[e] && (!route || !pool.taken(e)) && (with_ends || !end)) {
            open[n++] = e;
        }
    }
    return n;
}

bool ends_open(const Build& b) {
    return (b.shape == Shape::equal || b.shape == Shape::both) &&
           b.plan.start_held.most >= format::most_groups &&
           b.plan.end_held.most >= format::most_groups && !b.avoids(need::tie);
}

// The groups not of the route: the one that holds a member, and fillers;
// a judge's largest has 256 members drawn at random in every group.
bool fill_others(Draws& d, const Build& b) {
    unsigned open[format::elements];
    for (int r = 0; r < draft.groups; ++r) {
        Group& g = draft.group[b.places[r]];
        if (b.roles[r] != Role::filler && b.roles[r] != Role::holder) {
            continue;
        }
        const int n = open_elements(b, b.plan.ask.dense, open);
        if (b.plan.ask.dense) {
            for (int i = 0; i < 256 && n > 0; ++i) {
                const unsigned e = open[d.below(static_cast<std::uint32_t>(n))];
                g.set.add(e);
                g.values[g.count++] = static_cast<std::int32_t>(e);
            }
            continue;
        }
        const int fewest = b.roles[r] == Role::holder || b.avoids(need::empty_group) ? 1 : 0;
        int size = 0;
        if (b.sized()) {
            size = d.pick(b.plan.sizes.least > fewest ? b.plan.sizes.least : fewest,
                          b.plan.sizes.most);
        } else {
            size = d.one_in(16) ? d.pick(fewest, b.plan.sizes.most) : d.pick(fewest, 6);
        }
        const int m = size > n && ends_open(b) ? open_elements(b, true, open) : n;
        if (size > m) {
            // Only a size asked must be met.
            if (b.sized()) {
                return false;
            }
            size = m;
        }
        // The first `size` of the open elements in a random order.
        for (int i = 0; i < size; ++i) {
            const int j = i + static_cast<int>(d.below(static_cast<std::uint32_t>(m - i)));
            const unsigned e = open[j];
            open[j] = open[i];
            open[i] = e;
            hold(g, e);
        }
    }
    if (b.wants(need::every_full)) {
        for (int g = 0; g < draft.groups; ++g) {
            draft.group[g].count = 0;
            draft.group[g].set = {};
            for (unsigned e = 0; e < format::elements; ++e) {
                hold(draft.group[g], e);
            }
        }
    }
    return true;
}

// A group with members at random, of a size not below 0, that `fits`;
// or -1 where none does.
template <typename Fits> int some_group(Draws& d, Fits fits) {
    int chosen = -1;
    for (int g = 0, seen = 0; g < draft.groups; ++g) {
        const Group& group = draft.group[g];
        if (group.count > 0 && group.size >= 0 && fits(group) &&
            d.one_in(static_cast<std::uint32_t>(++seen))) {
            chosen = g;
        }
    }
    return chosen;
}

// Elements 0 and 255 where asked and nothing holds them: in a group that
// holds something, in the place of one of its own elements, or else
// beside them.
bool hold_edges(Draws& d, const Build& b) {
    const int most = b.sized() ? b.plan.sizes.most : 256;
    for (const auto& [needed, e] :
         {std::pair{need::element_0, 0U}, std::pair{need::element_255, 255U}}) {
        bool held = false;
        for (int g = 0; g < draft.groups; ++g) {
            held = held || draft.group[g].set.holds(e);
        }
        if (!b.wants(needed) || held) {
            continue;
        }
        if (pool.taken(e) && (b.shape == Shape::chain || b.shape == Shape::apart)) {
            return false;
        }
        const int chosen =
            some_group(d, [](const Group& g) { return g.count > g.fixed && g.count < 256; });
        const int beside = some_group(d, [most](const Group& g) { return g.count < most; });
        if (chosen >= 0) {
            Group& g = draft.group[chosen];
            const int at = d.pick(g.fixed, g.count - 1);
            g.set = {};
            g.values[at] = static_cast<std::int32_t>(e);
            for (int v = 0; v < g.count; ++v) {
                g.set.add(static_cast<unsigned>(g.values[v]));
            }
        } else if (beside < 0 || !hold(draft.group[beside], e)) {
            return false;
        }
        pool.take(e);
    }
    return true;
}

// The values as written: a repeat where asked, in a group with room for
// one more; then each group's in a random order.
bool write_values(Draws& d, const Build& b) {
    if (b.wants(need::repeat)) {
        // In a group with room for one more, or in a full one where the
        // plan allows a size of 257.
        const int most = b.sized() ? b.plan.sizes.most : 256;
        int chosen = some_group(d, [most](const Group& g) { return g.count < most; });
        if (chosen < 0 && (b.plan.kinds & slip::bounds) != 0) {
            chosen = some_group(d, [](const Group& /*g*/) { return true; });
        }
        if (chosen < 0) {
            return false;
        }
        Group& g = draft.group[chosen];
        g.values[g.count] = g.values[d.below(static_cast<std::uint32_t>(g.count))];
        ++g.count;
    }
    for (int g = 0; g < draft.groups; ++g) {
        Group& group = draft.group[g];
        shuffle(d, group.values, group.count);
        if (group.size >= 0) {
            group.size = group.count;
        } else {
            group.count = 0;
        }
    }
    return true;
}

// The ends' values, and a value outside 0 to 255 where asked: a member,
// or where there is none, the start (and the end with it where they are
// equal).
bool write_ends(Draws& d, const Build& b) {
    draft.start = static_cast<std::int32_t>(b.start_element);
    draft.end = static_cast<std::int32_t>(b.end_element);
    draft.missing = b.wants(need::end_missing);
    if (b.wants(need::one_element)) {
        if (draft.missing) {
            draft.start += 256;
        } else {
            draft.end += 256 * d.pick(1, 3);
        }
    }
    if (!b.wants(need::wrapped) || b.wants(need::one_element)) {
        return true;
    }
    const int chosen = some_group(d, [](const Group& /*g*/) { return true; });
    const std::int32_t turns = d.one_in(2) ? 256 * d.pick(1, 4) : -256 * d.pick(1, 4);
    if (chosen >= 0) {
        Group& g = draft.group[chosen];
        g.values[d.below(static_cast<std::uint32_t>(g.count))] += turns;
    } else if (b.shape == Shape::equal && draft.missing) {
        return false;
    } else {
        draft.start += turns;
        if (b.shape == Shape::equal) {
            draft.end += turns;
        }
    }
    return true;
}

bool draw_draft(Draws& d, Build& b) {
    std::memset(&draft, 0, sizeof draft);
    pool.clear();
    if (!draw_answer(d, b)) {
        return false;
    }
    draw_ends(d, b);
    if (!draw_roles(d, b)) {
        return false;
    }
    draw_places(d, b);
    return fill_route(d, b) && fill_others(d, b) && hold_edges(d, b) && write_values(d, b) &&
           write_ends(d, b);
}

// ---- Step 6: the text

constexpr std::size_t most_text = std::size_t{512} * 1024;
unsigned char text[most_text];

// Writes the draft as text into `text`, with the readings that `b` asks
// for: its size, or 0 where it does not fit.
std::size_t write_text(Draws& d, const Build& b) {
    draft.count = d.pick(1, 256);
    Memory m;
    m.output = {text, most_text};
    {
        Text out(m.console(), standard_output);
        // The count N, perhaps in hexadecimal, perhaps a token of 32 bytes
        // that the group count follows at once.
        const bool lower = d.one_in(2);
        const bool hex = b.wants(need::hex_count);
        const bool long_count = b.wants(need::long_count);
        const int width = long_count ? static_cast<int>(format::longest_token) - (hex ? 1 : 0) : 1;
        if (hex) {
            out << "$";
            out.hex(static_cast<std::uint32_t>(draft.count), width, lower);
        } else {
            out.padded(draft.count, width);
        }
        out << (long_count ? "" : " ") << std::int64_t{draft.groups} << "\n";
        for (int g = 0; g < draft.groups; ++g) {
            const Group& group = draft.group[g];
            out << std::int64_t{group.size};
            for (int v = 0; v < group.count; ++v) {
                out << " " << std::int64_t{group.values[v]};
            }
            out << "\n";
        }
        out << (b.wants(need::control) ? "\x01" : "") << std::int64_t{draft.start};
        const bool mark = b.wants(need::eof_mark);
        if (draft.missing) {
            out << (mark ? "\x1a" : "\n");
        } else {
            out << " " << std::int64_t{draft.end} << "\n"
                << (mark                         ? "\x1a"
                    : b.wants(need::words_after) ? "the end\n"
                                                 : "");
        }
    }
    return m.output.lost == 0 && m.output.size < most_text ? m.output.size : 0;
}

// ---- Reading it back

bool within(std::int64_t v, Bounds b) {
    return v >= b.least && v <= b.most;
}

// Whether the text is clean, held to the strict layout, but for the
// readings asked (which are not written in it), and reaches everything
// asked and nothing left out, as --overview tells it.
bool confirmed(const Plan& p, std::size_t size) {
    static Findings found;
    Memory m;
    m.input = text;
    m.input_size = size;
    const unsigned readings = p.kinds != 0 ? p.kinds | slip::strict : 0U;
    inspect(m.console(), found, Reach::on, {readings, true});
    if (!found.clean()) {
        return false;
    }
    const Answered answered = answer(found.instance);
    const Judged judged = judge(found, answered);
    const Features reach = reached(judged);
    const Ask& ask = p.ask;
    return (reach & ask.wanted) == ask.wanted && (reach & ask.unwanted) == 0 &&
           failed(judged, ask.fails) == ask.fails &&
           ((ask.given & target::groups) == 0 || within(found.groups, ask.groups)) &&
           ((ask.given & target::answer) == 0 || within(answered.moves, ask.answer)) &&
           ((ask.given & target::sizes) == 0 ||
            (found.sized && within(found.least_size, ask.sizes) &&
             within(found.most_size, ask.sizes)));
}

// How many drafts are drawn before --make gives up.
constexpr int most_drafts = 2000;

} // namespace

Drawn draw(const Ask& ask, std::uint64_t seed) {
    const Plan p = plan(ask);
    Draws d(seed);
    for (int t = 1; t <= most_drafts; ++t) {
        Build b(p);
        if (!draw_draft(d, b)) {
            continue;
        }
        const std::size_t size = write_text(d, b);
        if (size > 0 && confirmed(p, size)) {
            return {text, size, t};
        }
    }
    return {text, 0, 0};
}

int drafts(const Ask& ask, std::uint64_t seed) {
    return draw(ask, seed).drafts;
}

int make(const Console& console, const Ask& ask, std::uint64_t seed) {
    const Drawn drawn = draw(ask, seed);
    if (drawn.drafts == 0) {
        complain(console, "--make",
                 "no instance found with everything asked, in as many drafts as it draws; "
                 "another --seed may find one");
        return 1;
    }
    Text out(console, standard_output);
    out.bytes(drawn.text, drawn.size);
    return 0;
}

} // namespace grpdist
