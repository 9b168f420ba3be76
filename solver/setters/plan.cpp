#include "plan.h"

namespace grpdist {

namespace {

constexpr int most = format::most_groups;
constexpr Bounds held{1, most};
constexpr Bounds none{0, 0};

Bounds meet(Bounds a, Bounds b) {
    return {a.least > b.least ? a.least : b.least, a.most < b.most ? a.most : b.most};
}

bool empty(Bounds b) {
    return b.least > b.most;
}

bool within(int v, Bounds b) {
    return v >= b.least && v <= b.most;
}

// `b` without `away`, which touches one of its ends: the held counts that
// a feature left out takes away are such.
Bounds cut(Bounds b, Bounds away) {
    if (empty(away) || empty(b)) {
        return b;
    }
    if (away.least <= b.least) {
        b.least = b.least > away.most + 1 ? b.least : away.most + 1;
    } else if (away.most >= b.most) {
        b.most = b.most < away.least - 1 ? b.most : away.least - 1;
    }
    return b;
}

// Needs that no text holds together: the text ends before the end value,
// or at the mark, and so nothing stands after the end value.
constexpr unsigned text_clashes[] = {
    need::end_missing | need::words_after, // ends
    need::eof_mark | need::words_after,    // marked
};

} // namespace

// ---- Counts

Counts Counts::range(Bounds b) {
    Counts c;
    for (int v = b.least < -1 ? -1 : b.least; v <= b.most && v <= 100; ++v) {
        c.bits_[index(v)] |= std::uint64_t{1} << offset(v);
    }
    return c;
}

void Counts::keep(Bounds b) {
    for (int v = -1; v <= 100; ++v) {
        if (!within(v, b)) {
            bits_[index(v)] &= ~(std::uint64_t{1} << offset(v));
        }
    }
}

void Counts::remove(Bounds b) {
    for (int v = b.least < -1 ? -1 : b.least; v <= b.most && v <= 100; ++v) {
        bits_[index(v)] &= ~(std::uint64_t{1} << offset(v));
    }
}

int Counts::least() const {
    for (int v = -1; v <= 100; ++v) {
        if (has(v)) {
            return v;
        }
    }
    return 101;
}

int Counts::most() const {
    for (int v = 100; v >= -1; --v) {
        if (has(v)) {
            return v;
        }
    }
    return -2;
}

int Counts::count_from(int from) const {
    int n = 0;
    for (int v = from < -1 ? -1 : from; v <= 100; ++v) {
        n += has(v) ? 1 : 0;
    }
    return n;
}

int Counts::nth_from(int from, int n) const {
    for (int v = from < -1 ? -1 : from; v <= 100; ++v) {
        if (has(v) && n-- == 0) {
            return v;
        }
    }
    return 101;
}

// ---- The plan

int Plan::own() const {
    return (needs_all(need::full_group) && !needs_all(need::every_full) ? 1 : 0) +
           (needs_all(need::empty_group) ? 1 : 0) + (needs_all(need::negative) ? 1 : 0);
}

Plan plan(const Ask& ask) {
    Plan p;
    p.ask = ask;
    p.groups = Counts::range(meet(ask.groups, any_count));
    p.answers = Counts::range(meet(ask.answer, {-1, most - 1}));
    p.sizes = ask.sizes;
    for (std::size_t f = 0; f < features().size(); ++f) {
        const Feature& row = features()[f];
        if (has(ask.wanted, static_cast<int>(f))) {
            p.shapes &= row.shapes;
            p.groups.keep(row.groups);
            p.start_held = meet(p.start_held, row.start_held);
            p.end_held = meet(p.end_held, row.end_held);
            p.answers.keep(row.answer);
            p.needs |= row.needs;
            p.kinds |= row.kind != nullptr ? row.kind->bits : 0U;
        }
        if (has(ask.unwanted, static_cast<int>(f))) {
            const Without& w = row.without;
            p.shapes &= ~w.shapes;
            p.groups.remove(w.groups);
            p.start_held = cut(p.start_held, w.start_held);
            p.end_held = cut(p.end_held, w.end_held);
            p.answers.remove(w.answer);
            p.avoids |= w.avoids;
        }
    }
    // A wrong solution to fail asks what its row says, as a feature does.
    for (std::size_t w = 0; w < wrongs().size(); ++w) {
        if ((ask.fails >> w & 1U) != 0) {
            const Wrong& row = wrongs()[w];
            p.shapes &= row.shapes;
            p.groups.keep(row.groups);
            p.start_held = meet(p.start_held, row.start_held);
            p.end_held = meet(p.end_held, row.end_held);
            p.needs |= row.needs;
            p.avoids |= row.avoids;
            p.kinds |= row.kind != nullptr ? row.kind->bits : 0U;
        }
    }
    // A size for every group asks some group to have it; without one, a
    // group of a negative size is drawn from a few below 0.
    if ((ask.given & target::sizes) != 0) {
        p.groups.remove(none);
    } else if (p.needs_all(need::negative)) {
        p.sizes.least = -3;
    }
    // Where the text stops before the end value, the end reads as 0: a
    // group that holds element 0 holds the end's element.
    if (p.needs_all(need::end_missing)) {
        if (p.needs_all(need::element_0)) {
            p.end_held = meet(p.end_held, held);
        }
        if (p.avoids_any(need::element_0)) {
            p.end_held = meet(p.end_held, none);
        }
    }
    // A repeat where every group is full makes a size of 257, which is
    // what such an ask means.
    if (p.needs_all(need::repeat) && (p.needs & (need::full_group | need::every_full)) != 0) {
        p.kinds |= slip::bounds;
    }
    // Without a full group, no size of 256.
    if (p.avoids_any(need::full_group) && !p.needs_all(need::repeat)) {
        p.sizes.most = p.sizes.most < 255 ? p.sizes.most : 255;
    }
    return p;
}

Shaped shaped(const Plan& p, Shape shape) {
    Shaped s;
    if ((p.shapes & shape_bit(shape)) == 0) {
        return s;
    }
    const bool every_full = p.needs_all(need::every_full);
    const bool full = p.needs_all(need::full_group) || every_full;
    s.answers = p.answers;
    s.answers.keep(shape == Shape::equal || shape == Shape::both ? Bounds{0, 0}
                   : shape == Shape::apart                       ? Bounds{-1, -1}
                                                                 : Bounds{1, most - 1});
    // Groups of more than half the elements all meet, so that every route
    // has at most one move.
    if (p.sizes.least > 128) {
        s.answers.keep({-1, 1});
    }
    Bounds start = p.start_held;
    Bounds end = p.end_held;
    // Equal values, or values of one element, hold one element at both
    // ends; a group that holds it then joins them.
    const bool one_element = shape == Shape::equal || p.needs_all(need::one_element);
    if (one_element) {
        start = end = meet(start, end);
    }
    if (shape == Shape::apart && one_element) {
        start = end = meet(start, none);
    }
    // A group of every element holds both ends; so do the groups of the
    // shapes that have a route. Where every group is full, every group
    // holds them.
    if (full || shape == Shape::both || shape == Shape::chain) {
        start = meet(start, held);
        end = meet(end, held);
    }
    if (every_full) {
        const Bounds all{p.groups.least(), p.groups.most()};
        start = meet(start, all);
        end = meet(end, all);
    }
    // Ends held apart join once a route's group holds both.
    if (shape == Shape::apart && p.avoids_any(need::ends_apart) && start.least > 0 &&
        end.least > 0) {
        return s;
    }
    // A group that holds one end alone needs two elements at the ends.
    if (one_element && (p.needs & (need::first_start | need::first_end)) != 0) {
        return s;
    }
    const bool tie = p.needs_all(need::tie);
    const bool no_tie = p.avoids_any(need::tie);
    if (shape == Shape::both && (no_tie && (every_full || (one_element && start.least >= 2)))) {
        return s;
    }
    if (shape == Shape::chain && tie && no_tie) {
        return s;
    }
    // What the roles need of the sizes.
    const int route_size = shape == Shape::chain || (shape == Shape::both && !one_element) ? 2
                           : start.least > 0 || end.least > 0                              ? 1
                                                                                           : 0;
    if (empty(start) || empty(end) || s.answers.empty() || p.groups.empty() ||
        route_size > p.sizes.most || (full && p.sizes.most < 256) ||
        (p.needs_all(need::empty_group) && !within(0, p.sizes)) ||
        (p.needs_all(need::negative) && p.sizes.least >= 0) ||
        (every_full && (p.needs_all(need::empty_group) || p.needs_all(need::negative)))) {
        return s;
    }
    for (const unsigned clash : text_clashes) {
        if (p.needs_all(clash)) {
            return s;
        }
    }
    // A member for the features that ask one, where no role gives one: a
    // start that cannot wrap for a value outside 0 to 255 is one where
    // equal values end early.
    const bool members =
        shape == Shape::both || shape == Shape::chain || full || start.least > 0 || end.least > 0;
    const bool pinned_start = shape == Shape::equal && p.needs_all(need::end_missing);
    const bool wants_member =
        (p.needs & (need::repeat | need::element_0 | need::element_255)) != 0 ||
        (p.needs_all(need::wrapped) && !p.needs_all(need::one_element) && pinned_start);
    s.holder = wants_member && !members;
    if (s.holder && p.sizes.most < (p.needs_all(need::repeat) ? 2 : 1)) {
        return s;
    }
    s.start_held = start;
    s.end_held = end;
    s.holds = true;
    return s;
}

int lone(const Plan& p, unsigned first, int needed) {
    const int least = p.needs_all(first) ? 1 : 0;
    return needed > least ? needed : least;
}

TieAt tie_place(const Shaped& s, int length) {
    if (s.start_held.most >= 2) {
        return TieAt::first;
    }
    if (s.end_held.most >= 2) {
        return TieAt::last;
    }
    return length >= 3 ? TieAt::between : TieAt::nowhere;
}

int least_groups(const Plan& p, Shape shape, const Shaped& s, int answer) {
    const bool tie = p.needs_all(need::tie);
    const int full = p.needs_all(need::full_group) && !p.needs_all(need::every_full) ? 1 : 0;
    const Bounds start = s.start_held;
    const Bounds end = s.end_held;
    int roles = 0;
    int length = 0;
    switch (shape) {
    case Shape::equal:
        roles = start.least - full > 0 && !p.needs_all(need::every_full) ? start.least - full : 0;
        break;
    case Shape::both: {
        // Groups that hold both ends, one of every element among them,
        // and then those that hold one end alone; where every group is
        // full, every group holds both.
        if (p.needs_all(need::every_full)) {
            break;
        }
        const int holding = tie ? 2 : 1;
        if (holding > start.most || holding > end.most) {
            return -1;
        }
        const int both = holding - full > 0 ? holding - full : 0;
        const int starts = lone(p, need::first_start, start.least - both - full);
        const int ends = lone(p, need::first_end, end.least - both - full);
        roles = both + starts + ends;
        break;
    }
    case Shape::chain: {
        // A route of answer + 1 groups, and a group beside one of them for
        // a tie.
        length = answer + 1;
        const TieAt at = tie ? tie_place(s, length) : TieAt::nowhere;
        if (tie && at == TieAt::nowhere) {
            return -1;
        }
        const int starts =
            lone(p, need::first_start, start.least - 1 - (at == TieAt::first ? 1 : 0));
        const int ends = lone(p, need::first_end, end.least - 1 - (at == TieAt::last ? 1 : 0));
        roles = length + (tie ? 1 : 0) + starts + ends;
        break;
    }
    case Shape::apart:
        roles = start.least + end.least;
        break;
    }
    int groups = roles + p.own() + (s.holder ? 1 : 0);
    if (shape == Shape::chain) {
        // A route through every group is all the groups there are; one
        // that must not be passes a group more.
        if (p.needs_all(need::whole_route)) {
            return groups == length ? length : -1;
        }
        if (p.avoids_any(need::whole_route) && groups < length + 1) {
            groups = length + 1;
        }
    }
    return groups;
}

bool gives(const Plan& p, Shape shape, const Shaped& s, int answer) {
    const int least = least_groups(p, shape, s, answer);
    if (least < 0) {
        return false;
    }
    if (shape == Shape::chain && p.needs_all(need::whole_route)) {
        return p.groups.has(least);
    }
    return p.groups.count_from(least) > 0;
}

bool holds(const Plan& p) {
    if ((p.ask.wanted & p.ask.unwanted) != 0 || (p.needs & p.avoids) != 0) {
        return false;
    }
    for (int s = 0; s < shape_count; ++s) {
        const auto shape = static_cast<Shape>(s);
        const Shaped sh = shaped(p, shape);
        if (!sh.holds) {
            continue;
        }
        for (int a = sh.answers.least(); a <= sh.answers.most(); ++a) {
            if (sh.answers.has(a) && gives(p, shape, sh, a)) {
                return true;
            }
        }
    }
    return false;
}

namespace {

// The parts of an ask, each one thing that a clash may name: a feature
// asked, a feature left out, a wrong solution to fail, or a target.
struct Part {
    enum { wanted, unwanted, fails, given } kind;
    int index;
};
constexpr int most_parts = 64 + 64 + 32 + 3;

// Some of the parts of an ask, a bit each.
struct Kept {
    std::uint64_t words[(most_parts + 63) / 64] = {};

    [[nodiscard]] bool has(int i) const {
        return (words[i / 64] >> static_cast<unsigned>(i % 64) & 1U) != 0;
    }
    void set(int i, bool on) {
        const std::uint64_t bit = std::uint64_t{1} << static_cast<unsigned>(i % 64);
        words[i / 64] = on ? words[i / 64] | bit : words[i / 64] & ~bit;
    }
};

// The ask with only the parts of `parts` that `kept` names.
Ask with_parts(const Ask& ask, const Part* parts, int count, const Kept& kept) {
    Ask a = ask;
    a.wanted = a.unwanted = 0;
    a.fails = 0;
    a.given = 0;
    for (int i = 0; i < count; ++i) {
        if (!kept.has(i)) {
            continue;
        }
        switch (parts[i].kind) {
        case Part::wanted:
            a.wanted |= feature_bit(parts[i].index);
            break;
        case Part::unwanted:
            a.unwanted |= feature_bit(parts[i].index);
            break;
        case Part::fails:
            a.fails |= Wrongs{1} << static_cast<unsigned>(parts[i].index);
            break;
        case Part::given:
            a.given |= 1U << static_cast<unsigned>(parts[i].index);
            break;
        }
    }
    if ((a.given & target::groups) == 0) {
        a.groups = Ask{}.groups;
    }
    if ((a.given & target::sizes) == 0) {
        a.sizes = Ask{}.sizes;
    }
    if ((a.given & target::answer) == 0) {
        a.answer = Ask{}.answer;
    }
    return a;
}

// The parts of `ask` into `parts`: how many.
int parts_of(const Ask& ask, Part (&parts)[most_parts]) {
    int count = 0;
    for (int f = 0; f < 64; ++f) {
        if (has(ask.wanted, f)) {
            parts[count++] = {Part::wanted, f};
        }
    }
    for (int f = 0; f < 64; ++f) {
        if (has(ask.unwanted, f)) {
            parts[count++] = {Part::unwanted, f};
        }
    }
    for (int w = 0; w < 32; ++w) {
        if ((ask.fails >> static_cast<unsigned>(w) & 1U) != 0) {
            parts[count++] = {Part::fails, w};
        }
    }
    for (int t = 0; t < 3; ++t) {
        if ((ask.given >> static_cast<unsigned>(t) & 1U) != 0) {
            parts[count++] = {Part::given, t};
        }
    }
    return count;
}

} // namespace

Clash clashing(const Ask& ask) {
    if (holds(plan(ask))) {
        return {};
    }
    Part parts[most_parts];
    const int count = parts_of(ask, parts);
    const auto clashes = [&](const Kept& kept) {
        return !holds(plan(with_parts(ask, parts, count, kept)));
    };
    // A part that clashes with nothing to spare, found by leaving out each
    // one that the rest clash without.
    Kept kept;
    for (int i = 0; i < count; ++i) {
        kept.set(i, true);
    }
    int size = count;
    for (int i = 0; i < count; ++i) {
        kept.set(i, false);
        if (clashes(kept)) {
            --size;
        } else {
            kept.set(i, true);
        }
    }
    // A smaller one, where there is: the parts of each size in turn, in
    // their order.
    for (int k = 2; k < size && k <= 4; ++k) {
        int pick[4];
        for (int i = 0; i < k; ++i) {
            pick[i] = i;
        }
        for (;;) {
            Kept some;
            for (int i = 0; i < k; ++i) {
                some.set(pick[i], true);
            }
            if (clashes(some)) {
                kept = some;
                k = size;
                break;
            }
            int i = k - 1;
            while (i >= 0 && pick[i] == count - k + i) {
                --i;
            }
            if (i < 0) {
                break;
            }
            ++pick[i];
            for (int j = i + 1; j < k; ++j) {
                pick[j] = pick[j - 1] + 1;
            }
        }
    }
    const Ask smallest = with_parts(ask, parts, count, kept);
    return {smallest.wanted, smallest.unwanted, smallest.fails, smallest.given};
}

} // namespace grpdist
