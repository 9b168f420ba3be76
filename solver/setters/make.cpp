// grpdist --make: instances that reach the features a setter names, drawn
// from a seed. A draft is built to reach them by construction, in steps:
// the shape of its answer (equal start and end values, groups that hold
// both, a chain of groups, or no route), the ends' elements, the roles of
// its groups, their places, what each group holds, and last the text with
// the readings that the features ask for. Each group takes elements of its
// own, so that no draw makes a way that the shape does not have. What a
// feature asks of each step stands in its row of the features table.
// Every draft is then read as --overview reads it, by the check's own
// inspection, and kept only where that finds every feature asked, and no
// slip but of the kinds asked; otherwise another is drawn, up to a bound.
#include "make.h"

#include "feature-table.h"
#include "memory-console.h"
#include "text.h"

#include <cstring>
#include <initializer_list>
#include <utility>

namespace grpdist {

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

void shuffle(Draws& d, int* at, int n) {
    for (int i = n - 1; i > 0; --i) {
        const int j = static_cast<int>(d.below(static_cast<std::uint32_t>(i + 1)));
        const int t = at[i];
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
void hold_own(Draws& d, Group& g, int most) {
    for (int n = d.from(0, most); n > 0; --n) {
        const unsigned e = pool.draw(d);
        if (e < format::elements) {
            hold(g, e);
        }
    }
}

// What a group is there for, before it has a place.
enum class Role { both, chain, start, end, full, empty, negative, holder, filler };

// How a draft is being built: what it is asked, and what each step has
// chosen for the next.
struct Plan {
    const Asked& asked;
    const Ask& ask;
    int least = 0; // the group count's bounds
    int most = 0;
    int room = 0; // the groups left for the shape's roles
    Shape shape = Shape::equal;
    bool one_element = false; // one element at both ends
    unsigned start_element = 0;
    unsigned end_element = 0;
    Role roles[format::most_groups + 8] = {};
    int count = 0; // of roles
    int chain_length = 0;
    int places[format::most_groups] = {}; // the group that each role takes
    int first_chain = -1;                 // the groups of the chain's first two steps
    int second_chain = -1;

    [[nodiscard]] bool wants(unsigned needs) const { return asked.needs_all(needs); }
    void add_roles(Role role, int n) {
        for (int i = 0; i < n && count < format::most_groups + 8; ++i) {
            roles[count++] = role;
        }
    }
    // A count of roles that the shape may choose, `drawn`, made to fit the
    // room left, and at least `needed`; what it takes comes off the room.
    int take_room(int drawn, int needed) {
        const int n = drawn < room ? (drawn > needed ? drawn : needed) : needed;
        room -= n;
        return n;
    }
};

// ---- Step 1: the shape of the answer

// How often each shape is drawn among those that the features leave: a
// chain the most, as it alone gives answers above 0, and equal values the
// least, as they answer 0 whatever the groups hold.
constexpr unsigned shape_weight[shape_count] = {1, 2, 4, 2};

bool draw_shape(Draws& d, Plan& p) {
    p.least = p.ask.least_groups > p.asked.groups.least ? p.ask.least_groups : p.asked.groups.least;
    p.most = p.ask.most_groups < p.asked.groups.most ? p.ask.most_groups : p.asked.groups.most;
    if (p.least > p.most) {
        return false;
    }
    p.room = p.most - p.asked.own();
    unsigned total = 0;
    bool open[shape_count];
    for (int s = 0; s < shape_count; ++s) {
        open[s] = least_groups(p.asked, static_cast<Shape>(s)) >= 0;
        total += open[s] ? shape_weight[s] : 0;
    }
    if (total == 0) {
        return false;
    }
    unsigned pick = d.below(total);
    int s = 0;
    while (!open[s] || pick >= shape_weight[s]) {
        pick -= open[s] ? shape_weight[s] : 0;
        ++s;
    }
    p.shape = static_cast<Shape>(s);
    return true;
}

// ---- Step 2: the ends' elements

// One element for both where the values are equal or wrap to one; 0 at
// the end where the text stops before it.
void draw_ends(Draws& d, Plan& p) {
    p.one_element = p.shape == Shape::equal || p.wants(need::one_element);
    p.end_element = p.wants(need::end_missing) ? 0U : d.below(format::elements);
    pool.take(p.end_element);
    p.start_element = p.one_element ? p.end_element : pool.draw(d);
}

// ---- Step 3: the roles of the groups

// The roles of the route that the shape takes: a count that the shape may
// choose fits the room left, and one that a feature asks takes its room.
bool shape_roles(Draws& d, Plan& p) {
    const Bounds start = p.asked.start_held;
    const Bounds end = p.asked.end_held;
    const bool tie = p.wants(need::tie);
    switch (p.shape) {
    case Shape::equal: {
        const int needed = start.least > end.least ? start.least : end.least;
        if (start.most > 0 && end.most > 0) {
            p.add_roles(Role::start,
                        p.take_room(needed >= 2 ? d.from(2, 3) : d.from(0, 2), needed));
        }
        return true;
    }
    case Shape::both: {
        // A group of every element is one of them.
        const int full = p.asked.full > 0 ? 1 : 0;
        const int needed = (tie || start.least >= 2 || end.least >= 2 ? 2 : 1) - full;
        p.add_roles(Role::both, p.take_room(d.from(1, 2) - full, needed));
        return true;
    }
    case Shape::chain: {
        // A second first step to the same second group makes a tie.
        const int ties = tie ? 1 : 0;
        const int starts = start.least >= 2 && !tie ? 1 : 0;
        const int ends = end.least >= 2 ? 1 : 0;
        const int longest = p.room - ties - starts - ends;
        const Bounds answer = p.asked.answer;
        if (answer.least == answer.most) {
            p.chain_length = answer.least + 1;
        } else if (p.wants(need::whole_route)) {
            p.chain_length = d.from(p.least > 2 ? p.least : 2, p.most);
        } else if (longest >= 2) {
            p.chain_length = d.from(2, longest);
        } else {
            return false;
        }
        p.add_roles(Role::chain, p.chain_length);
        p.add_roles(Role::start, ties + starts);
        p.add_roles(Role::end, ends);
        p.room -= p.chain_length + ties + starts + ends;
        return true;
    }
    case Shape::apart: {
        // Either end held, or both, apart; none for one element at both.
        int starts = start.most == 0 || p.one_element ? 0 : d.from(0, 2);
        int ends = end.most == 0 || p.one_element ? 0 : d.from(0, 2);
        const bool either = start.least == 0 || end.least == 0;
        if (starts > 0 && ends > 0 && either && d.one_in(2)) {
            (start.least > 0 ? ends : starts) = 0;
        }
        p.add_roles(Role::start, p.take_room(starts, start.least));
        p.add_roles(Role::end, p.take_room(ends, end.least));
        return true;
    }
    }
    return false;
}

// The roles, the groups that features ask of their own, and fillers up to
// a group count drawn; a route through every group takes them all.
bool draw_roles(Draws& d, Plan& p) {
    if (!shape_roles(d, p)) {
        return false;
    }
    if (p.asked.full > 0 && !p.wants(need::every_full)) {
        p.add_roles(Role::full, 1);
    }
    p.add_roles(Role::empty, p.asked.empty);
    p.add_roles(Role::negative, p.asked.negative);
    // A judge's largest: every group of members drawn at random.
    if (p.ask.dense) {
        p.count = 0;
    }
    // A group that holds something, for the features that ask one.
    if (p.count == 0 && (p.asked.needs & need::member) != 0) {
        p.add_roles(Role::holder, 1);
    }
    if (p.count > p.most) {
        return false;
    }
    const bool whole = p.wants(need::whole_route);
    const int groups = whole               ? p.chain_length
                       : p.least > p.count ? d.from(p.least, p.most)
                                           : d.from(p.count, p.most);
    if (groups < p.count || groups > p.most || (whole && p.count != groups)) {
        return false;
    }
    p.add_roles(Role::filler, groups - p.count);
    draft.groups = groups;
    return true;
}

// ---- Step 4: the places of the groups

// Each role takes a group in a random order of places.
void draw_places(Draws& d, Plan& p) {
    for (int g = 0; g < draft.groups; ++g) {
        p.places[g] = g;
    }
    shuffle(d, p.places, draft.groups);
}

// ---- Step 5: what the groups hold, and the values

// The route's groups, in their places.
bool fill_route(Draws& d, Plan& p) {
    unsigned link = format::elements; // the element that the last chain group shares on
    int chain_at = 0;
    for (int r = 0; r < draft.groups; ++r) {
        Group& g = draft.group[p.places[r]];
        switch (p.roles[r]) {
        case Role::both:
            hold(g, p.start_element);
            hold(g, p.end_element);
            hold_own(d, g, 3);
            break;
        case Role::chain:
            if (chain_at == 0) {
                hold(g, p.start_element);
                p.first_chain = p.places[r];
            } else {
                hold(g, link);
            }
            if (chain_at == 1) {
                p.second_chain = p.places[r];
            }
            if (chain_at + 1 == p.chain_length) {
                hold(g, p.end_element);
            } else {
                link = pool.draw(d);
                if (link >= format::elements) {
                    return false;
                }
                hold(g, link);
            }
            hold_own(d, g, 2);
            ++chain_at;
            break;
        case Role::start:
            hold(g, p.start_element);
            hold_own(d, g, 2);
            break;
        case Role::end:
            hold(g, p.end_element);
            hold_own(d, g, 2);
            break;
        case Role::full:
            for (unsigned e = 0; e < format::elements; ++e) {
                hold(g, e);
            }
            break;
        case Role::negative:
            g.size = -d.from(1, 3);
            break;
        case Role::empty:
        case Role::holder:
        case Role::filler:
            break;
        }
    }
    return true;
}

// A tie on a chain: a second group that holds the start and the first
// link, beside the first.
void tie_chain(const Plan& p) {
    if (p.shape != Shape::chain || !p.wants(need::tie)) {
        return;
    }
    for (int r = 0; r < draft.groups; ++r) {
        if (p.roles[r] == Role::start) {
            const Group& first = draft.group[p.first_chain];
            for (int v = 0; v < first.count; ++v) {
                const auto e = static_cast<unsigned>(first.values[v]);
                if (draft.group[p.second_chain].set.holds(e)) {
                    hold(draft.group[p.places[r]], e);
                }
            }
            return;
        }
    }
}

// The fillers, of elements that nothing of the route takes; a judge's
// largest has 256 members drawn at random in every group.
void fill_others(Draws& d, const Plan& p) {
    for (int r = 0; r < draft.groups; ++r) {
        Group& g = draft.group[p.places[r]];
        if (p.roles[r] != Role::filler && p.roles[r] != Role::holder) {
            continue;
        }
        if (p.ask.dense) {
            for (int i = 0; i < 256; ++i) {
                const unsigned e = d.below(format::elements);
                g.set.add(e);
                g.values[g.count++] = static_cast<std::int32_t>(e);
            }
            continue;
        }
        const bool large = d.one_in(16);
        const int fewest = p.roles[r] == Role::holder ? 1 : 0;
        int size = large ? d.from(fewest, 256) : d.from(fewest, 6);
        for (int tries = 0; size > 0 && tries < 4 * 256; ++tries) {
            const unsigned e = d.below(format::elements);
            if (!pool.taken(e) && e != p.start_element && e != p.end_element && !g.set.holds(e)) {
                hold(g, e);
                --size;
            }
        }
    }
    if (p.wants(need::every_full)) {
        for (int g = 0; g < draft.groups; ++g) {
            draft.group[g].count = 0;
            draft.group[g].set = {};
            for (unsigned e = 0; e < format::elements; ++e) {
                hold(draft.group[g], e);
            }
        }
    }
}

// Elements 0 and 255 where asked and nothing holds them: in a group that
// holds something, as its own.
bool hold_edges(const Plan& p) {
    for (const auto& [needed, e] :
         {std::pair{need::element_0, 0U}, std::pair{need::element_255, 255U}}) {
        if (!p.wants(needed)) {
            continue;
        }
        int holder = -1;
        int nonempty = -1;
        for (int g = 0; g < draft.groups; ++g) {
            holder = draft.group[g].set.holds(e) ? g : holder;
            nonempty = draft.group[g].count > 0 && draft.group[g].size >= 0 ? g : nonempty;
        }
        if (holder < 0 && (nonempty < 0 || e == p.start_element || e == p.end_element)) {
            return false;
        }
        if (holder < 0) {
            hold(draft.group[nonempty], e);
        }
    }
    return true;
}

// A group with members at random, or -1 where none has one; `negative`
// says whether a group of a negative size counts.
int some_group(Draws& d, bool negative) {
    int chosen = -1;
    for (int g = 0, seen = 0; g < draft.groups; ++g) {
        if (draft.group[g].count > 0 && (negative || draft.group[g].size >= 0) &&
            d.one_in(static_cast<std::uint32_t>(++seen))) {
            chosen = g;
        }
    }
    return chosen;
}

// The values as written: in a random order, a repeat where asked.
bool write_values(Draws& d, const Plan& p) {
    for (int g = 0; g < draft.groups; ++g) {
        Group& group = draft.group[g];
        shuffle(d, group.values, group.count);
    }
    if (p.wants(need::repeat)) {
        const int chosen = some_group(d, false);
        if (chosen < 0) {
            return false;
        }
        Group& g = draft.group[chosen];
        g.values[g.count] = g.values[d.below(static_cast<std::uint32_t>(g.count))];
        ++g.count;
    }
    for (int g = 0; g < draft.groups; ++g) {
        if (draft.group[g].size >= 0) {
            draft.group[g].size = draft.group[g].count;
        } else {
            draft.group[g].count = 0;
        }
    }
    return true;
}

// The ends' values, and a value outside 0 to 255 where asked: a member,
// or where there is none, the start (and the end with it where they are
// equal).
bool write_ends(Draws& d, const Plan& p) {
    draft.start = static_cast<std::int32_t>(p.start_element);
    draft.end = static_cast<std::int32_t>(p.end_element);
    draft.missing = p.wants(need::end_missing);
    if (p.wants(need::one_element)) {
        if (draft.missing) {
            draft.start += 256;
        } else {
            draft.end += 256 * d.from(1, 3);
        }
    }
    if (!p.wants(need::wrapped) || p.wants(need::one_element)) {
        return true;
    }
    const int chosen = some_group(d, true);
    const std::int32_t turns = d.one_in(2) ? 256 * d.from(1, 4) : -256 * d.from(1, 4);
    if (chosen >= 0) {
        Group& g = draft.group[chosen];
        g.values[d.below(static_cast<std::uint32_t>(g.count))] += turns;
    } else if (p.shape == Shape::equal && draft.missing) {
        return false;
    } else {
        draft.start += turns;
        if (p.shape == Shape::equal) {
            draft.end += turns;
        }
    }
    return true;
}

bool draw_draft(Draws& d, Plan& p) {
    std::memset(&draft, 0, sizeof draft);
    pool.clear();
    if (p.ask.least_groups > p.ask.most_groups || !draw_shape(d, p)) {
        return false;
    }
    draw_ends(d, p);
    if (!draw_roles(d, p)) {
        return false;
    }
    draw_places(d, p);
    if (!fill_route(d, p)) {
        return false;
    }
    tie_chain(p);
    fill_others(d, p);
    return hold_edges(p) && write_values(d, p) && write_ends(d, p);
}

// ---- Step 6: the text

constexpr std::size_t most_text = std::size_t{512} * 1024;
unsigned char text[most_text];

// Writes the draft as text into `text`, with the readings that `p` asks
// for: its size, or 0 where it does not fit.
std::size_t write_text(Draws& d, const Plan& p) {
    draft.count = d.from(1, 256);
    Memory m;
    m.output = {text, most_text};
    {
        Text out(m.console(), standard_output);
        // The count N, perhaps in hexadecimal, perhaps a token of 32 bytes
        // that the group count follows at once.
        const bool lower = d.one_in(2);
        const bool hex = p.wants(need::hex_count);
        const bool long_count = p.wants(need::long_count);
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
        out << (p.wants(need::control) ? "\x01" : "") << std::int64_t{draft.start};
        const bool mark = p.wants(need::eof_mark);
        if (draft.missing) {
            out << (mark ? "\x1a" : "\n");
        } else {
            out << " " << std::int64_t{draft.end} << "\n"
                << (mark                         ? "\x1a"
                    : p.wants(need::words_after) ? "the end\n"
                                                 : "");
        }
    }
    return m.output.lost == 0 && m.output.size < most_text ? m.output.size : 0;
}

// ---- Reading it back

// Whether the text is clean but for the readings asked, and reaches every
// feature asked, as --overview tells it.
bool confirmed(const Asked& asked, std::size_t size) {
    static Findings found;
    Memory m;
    m.input = text;
    m.input_size = size;
    inspect(m.console(), found, Reach::on, asked.kinds);
    if (!found.clean()) {
        return false;
    }
    const Answered answered = answer(found.instance);
    return (reached(judge(found, answered)) & asked.wanted) == asked.wanted;
}

// How many drafts are drawn before --make gives up.
constexpr int most_drafts = 2000;

} // namespace

Drawn draw(const Ask& ask, std::uint64_t seed) {
    Asked asked = grpdist::asked(ask.wanted);
    asked.groups.least =
        asked.groups.least > ask.least_groups ? asked.groups.least : ask.least_groups;
    asked.groups.most = asked.groups.most < ask.most_groups ? asked.groups.most : ask.most_groups;
    Draws d(seed);
    for (int t = 1; t <= most_drafts; ++t) {
        Plan p{asked, ask};
        if (!draw_draft(d, p)) {
            continue;
        }
        const std::size_t size = write_text(d, p);
        if (size > 0 && confirmed(asked, size)) {
            return {text, size, t};
        }
    }
    return {text, 0, 0};
}

int drafts(Features features, std::uint32_t seed) {
    return draw({features}, seed).drafts;
}

int make(const Console& console, Features features, std::uint32_t seed) {
    const Drawn drawn = draw({features}, seed);
    if (drawn.drafts == 0) {
        complain(console, "--make",
                 "no instance found with every feature named, in as many drafts as it draws; "
                 "another --seed may find one");
        return 1;
    }
    Text out(console, standard_output);
    out.bytes(drawn.text, drawn.size);
    return 0;
}

} // namespace grpdist
