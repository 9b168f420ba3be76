#include "feature-table.h"

#include "text.h"

#include <iterator>

namespace grpdist {

namespace {

// ---- The kinds of slip

constexpr Kind kind_table[] = {
    {"wrapped-value", slip::wrapped_value},
    {"negative-size", slip::negative_size},
    {"missing-numbers", slip::missing_numbers},
    {"long-token", slip::long_token},
    {"control-byte", slip::control_byte},
    {"text-after-end", slip::text_after_end},
    {"all", slip::all},
};
constexpr const Kind* wrapped_value = &kind_table[0];
constexpr const Kind* negative_size = &kind_table[1];
constexpr const Kind* missing_numbers = &kind_table[2];
constexpr const Kind* long_token = &kind_table[3];
constexpr const Kind* control_byte = &kind_table[4];
constexpr const Kind* text_after_end = &kind_table[5];

// ---- The features

constexpr Shapes equal = shape_bit(Shape::equal);
constexpr Shapes both = shape_bit(Shape::both);
constexpr Shapes chain = shape_bit(Shape::chain);
constexpr Shapes apart = shape_bit(Shape::apart);

constexpr int most = format::most_groups;
constexpr Bounds none{0, 0};
constexpr Bounds one{1, 1};
constexpr Bounds all{most, most};
constexpr Bounds held{1, most};
constexpr Bounds several{2, most};
constexpr Bounds no_answer{-1, -1};
constexpr Bounds zero{0, 0};

bool equal_values(const Judged& j) {
    return j.answered.start == j.answered.end;
}

// Each row names what it asks beside its name and its test.
constexpr Feature feature_table[] = {
    {.name = "no-groups",
     .groups = none,
     .reached = [](const Judged& j) { return j.answered.groups == 0; }},
    {.name = "one-group",
     .groups = one,
     .reached = [](const Judged& j) { return j.answered.groups == 1; }},
    {.name = "100-groups",
     .groups = all,
     .reached = [](const Judged& j) { return j.answered.groups == most; }},
    {.name = "empty-group",
     .own = Own::empty,
     .reached = [](const Judged& j) { return j.found.empty_group; }},
    {.name = "full-group",
     .shapes = equal | both,
     .own = Own::full,
     .reached = [](const Judged& j) { return j.any_full; }},
    {.name = "repeated-element",
     .needs = need::repeat,
     .reached = [](const Judged& j) { return j.found.repeated_element; }},
    {.name = "element-0",
     .needs = need::element_0,
     .reached = [](const Judged& j) { return j.holds_0; }},
    {.name = "element-255",
     .needs = need::element_255,
     .reached = [](const Judged& j) { return j.holds_255; }},
    {.name = "start-is-end", .shapes = equal, .reached = equal_values},
    {.name = "start-unheld",
     .shapes = equal | apart,
     .start_held = none,
     .reached = [](const Judged& j) { return j.start_held == 0; }},
    {.name = "end-unheld",
     .shapes = equal | apart,
     .end_held = none,
     .reached = [](const Judged& j) { return j.end_held == 0; }},
    {.name = "no-route",
     .shapes = apart,
     .start_held = held,
     .end_held = held,
     .answer = no_answer,
     .reached =
         [](const Judged& j) {
             return j.start_held > 0 && j.end_held > 0 && j.answered.moves == -1;
         }},
    {.name = "same-group",
     .shapes = both,
     .answer = zero,
     .reached = [](const Judged& j) { return !equal_values(j) && j.answered.moves == 0; }},
    {.name = "answer-1",
     .shapes = chain,
     .answer = one,
     .reached = [](const Judged& j) { return j.answered.moves == 1; }},
    {.name = "through-every-group",
     .shapes = chain,
     .start_held = one,
     .end_held = one,
     .needs = need::whole_route,
     .reached =
         [](const Judged& j) {
             return j.answered.groups >= 2 && j.answered.moves == j.answered.groups - 1;
         }},
    {.name = "tied-routes",
     .shapes = both | chain,
     .needs = need::tie,
     .reached = [](const Judged& j) { return !equal_values(j) && j.routes > 1; }},
    {.name = "largest",
     .shapes = equal | both,
     .groups = all,
     .needs = need::every_full,
     .reached = [](const Judged& j) { return j.every_full; }},
    {.name = "start-in-several",
     .start_held = several,
     .reached = [](const Judged& j) { return j.start_held >= 2; }},
    {.name = "end-in-several",
     .end_held = several,
     .reached = [](const Judged& j) { return j.end_held >= 2; }},
    {.name = "equal-elements",
     .kind = wrapped_value,
     .shapes = both | apart,
     .needs = need::one_element,
     .reached =
         [](const Judged& j) {
             return !equal_values(j) &&
                    format::element_of(j.answered.start) == format::element_of(j.answered.end);
         }},
    {.name = "hex-number",
     .needs = need::hex_count,
     .reached = [](const Judged& j) { return j.found.hex_number; }},
    {.name = negative_size->name,
     .kind = negative_size,
     .own = Own::negative,
     .reached = [](const Judged& j) { return j.found.negative_size; }},
    {.name = "eof-mark",
     .needs = need::eof_mark,
     .reached = [](const Judged& j) { return j.found.eof_mark; }},
    {.name = missing_numbers->name,
     .kind = missing_numbers,
     .needs = need::end_missing,
     .reached = [](const Judged& j) { return j.found.missing_numbers; }},
    {.name = long_token->name,
     .kind = long_token,
     .needs = need::long_count,
     .reached = [](const Judged& j) { return j.found.long_token; }},
    {.name = control_byte->name,
     .kind = control_byte,
     .needs = need::control,
     .reached = [](const Judged& j) { return j.found.control_byte; }},
    {.name = text_after_end->name,
     .kind = text_after_end,
     .needs = need::words_after,
     .reached = [](const Judged& j) { return j.found.text_after_end; }},
    {.name = wrapped_value->name,
     .kind = wrapped_value,
     .needs = need::wrapped,
     .reached = [](const Judged& j) { return j.found.wrapped_value; }},
};
static_assert(std::size(feature_table) <= 64, "a set of features is 64 bits");

// The sets that clash for a reason that the rows do not give.
constexpr const char* hand_clashes[][2] = {
    // The text ends before the end value, or at the mark: nothing stands
    // after the end value.
    {"missing-numbers", "text-after-end"},
    {"eof-mark", "text-after-end"},
};

Bounds meet(Bounds a, Bounds b) {
    return {a.least > b.least ? a.least : b.least, a.most < b.most ? a.most : b.most};
}

bool empty(Bounds b) {
    return b.least > b.most;
}

} // namespace

std::span<const Kind> kinds() {
    return kind_table;
}

const char* accept_kinds(const char* list, unsigned& accepted) {
    const char* at = list;
    for (;;) {
        const char* end = at;
        while (*end != '\0' && *end != ',') {
            ++end;
        }
        const Kind* known = nullptr;
        for (const Kind& kind : kind_table) {
            const char* n = kind.name;
            const char* c = at;
            while (c < end && *n == *c) {
                ++n;
                ++c;
            }
            if (c == end && *n == '\0') {
                known = &kind;
            }
        }
        if (known == nullptr) {
            return at;
        }
        accepted |= known->bits;
        if (*end == '\0') {
            return nullptr;
        }
        at = end + 1;
    }
}

void write_kinds(Text& out, unsigned accepted) {
    // All of them are "all"; others each by its name.
    const bool every = (accepted & slip::all) == slip::all;
    const char* comma = "";
    for (const Kind& kind : kind_table) {
        if (every ? kind.bits == slip::all
                  : kind.bits != slip::all && (accepted & kind.bits) != 0) {
            out << comma << kind.name;
            comma = ",";
        }
    }
}

std::span<const Feature> features() {
    return feature_table;
}

int feature_named(const char* name) {
    for (std::size_t f = 0; f < std::size(feature_table); ++f) {
        const char* a = feature_table[f].name;
        const char* b = name;
        while (*a != '\0' && *a == *b) {
            ++a;
            ++b;
        }
        if (*a == *b) {
            return static_cast<int>(f);
        }
    }
    return -1;
}

Judged judge(const Findings& found, const Answered& answered) {
    Judged j{found, answered};
    const Instance& in = found.instance;
    const unsigned start = format::element_of(in.start);
    const unsigned end = format::element_of(in.end);
    j.every_full = in.groups == most;
    for (int g = 0; g < in.groups; ++g) {
        const format::Elements& set = in.sets[g];
        const bool full = set.full();
        j.any_full = j.any_full || full;
        j.every_full = j.every_full && full;
        j.holds_0 = j.holds_0 || set.holds(0);
        j.holds_255 = j.holds_255 || set.holds(255);
        j.start_held += set.holds(start) ? 1 : 0;
        j.end_held += set.holds(end) ? 1 : 0;
    }
    j.routes = shortest_routes(answered);
    return j;
}

Features reached(const Judged& judged) {
    Features set = 0;
    for (std::size_t f = 0; f < std::size(feature_table); ++f) {
        set |= feature_table[f].reached(judged) ? feature_bit(static_cast<int>(f)) : 0;
    }
    return set;
}

Asked asked(Features wanted) {
    Asked a;
    a.wanted = wanted;
    for (std::size_t f = 0; f < std::size(feature_table); ++f) {
        if (!has(wanted, static_cast<int>(f))) {
            continue;
        }
        const Feature& row = feature_table[f];
        a.shapes &= row.shapes;
        a.groups = meet(a.groups, row.groups);
        a.start_held = meet(a.start_held, row.start_held);
        a.end_held = meet(a.end_held, row.end_held);
        a.answer = meet(a.answer, row.answer);
        a.full += row.own == Own::full ? 1 : 0;
        a.empty += row.own == Own::empty ? 1 : 0;
        a.negative += row.own == Own::negative ? 1 : 0;
        a.needs |= row.needs;
        a.kinds |= row.kind != nullptr ? row.kind->bits : 0U;
    }
    // Where the text stops before the end value, the end reads as 0: a
    // group that is to hold element 0 holds the end's element.
    if (a.needs_all(need::end_missing | need::element_0)) {
        a.end_held = meet(a.end_held, held);
    }
    return a;
}

int least_groups(const Asked& a, Shape shape) {
    if ((a.shapes & shape_bit(shape)) == 0) {
        return -1;
    }
    Bounds start = a.start_held;
    Bounds end = a.end_held;
    // Equal values, or values of one element, hold one element at both
    // ends; a group that holds it then joins them.
    const bool one_element = shape == Shape::equal || a.needs_all(need::one_element);
    if (one_element) {
        start = end = meet(start, end);
    }
    if (shape == Shape::apart && one_element) {
        start = end = meet(start, none);
    }
    // A group of every element holds both ends, whatever else holds them;
    // so do the groups of the shapes that have a route.
    const bool given = a.full > 0 || a.needs_all(need::every_full) || shape == Shape::both ||
                       shape == Shape::chain;
    const Bounds answer =
        meet(a.answer, shape == Shape::equal || shape == Shape::both ? Bounds{0, 0}
                       : shape == Shape::apart                       ? Bounds{-1, -1}
                                                                     : Bounds{1, most - 1});
    if (empty(given ? meet(start, held) : start) || empty(given ? meet(end, held) : end) ||
        empty(answer) || empty(a.groups)) {
        return -1;
    }
    const bool tie = a.needs_all(need::tie);
    const bool several_ends = tie || start.least >= 2 || end.least >= 2;
    int roles = 0;
    switch (shape) {
    case Shape::equal:
        roles = start.least;
        break;
    case Shape::both:
        // One group of every element is one of the groups that hold both.
        roles = (several_ends ? 2 : 1) - (a.full > 0 ? 1 : 0);
        break;
    case Shape::chain: {
        // A route of answer + 1 groups; a tie is a second first step. A
        // route through every group is all the groups there are.
        int length = answer.least + 1;
        const int others =
            (tie ? 1 : 0) + (start.least >= 2 && !tie ? 1 : 0) + (end.least >= 2 ? 1 : 0);
        if (a.needs_all(need::whole_route)) {
            length = length > a.groups.least ? length : a.groups.least;
            if (others > 0 || a.own() > 0 || length > answer.most + 1) {
                return -1;
            }
        }
        roles = length + others;
        break;
    }
    case Shape::apart:
        roles = start.least + end.least;
        break;
    }
    // Where every group holds every element, none is empty; and what asks
    // for a member needs a group that holds one, where no role's does.
    const bool every_full = a.needs_all(need::every_full);
    if (every_full && a.empty + a.negative > 0) {
        return -1;
    }
    const bool members = roles > 0 || a.full > 0 || every_full;
    const int holder = (a.needs & need::member) != 0 && !members ? 1 : 0;
    const int groups = roles + a.own() + holder;
    return groups <= a.groups.most ? groups : -1;
}

Features clashing(Features wanted) {
    const auto holds = [](Features set) {
        for (const auto& pair : hand_clashes) {
            if (has(set, feature_named(pair[0])) && has(set, feature_named(pair[1]))) {
                return false;
            }
        }
        const Asked a = asked(set);
        for (int s = 0; s < shape_count; ++s) {
            if (least_groups(a, static_cast<Shape>(s)) >= 0) {
                return true;
            }
        }
        return false;
    };
    if (holds(wanted)) {
        return 0;
    }
    // A set that clashes with no feature of it to spare, found by leaving
    // out each one that the rest clash without.
    Features clash = wanted;
    for (int f = 0; f < 64; ++f) {
        if (has(clash, f) && !holds(clash & ~feature_bit(f))) {
            clash &= ~feature_bit(f);
        }
    }
    // A smaller one, where there is: the sets of each size in turn, in the
    // order of the features.
    int size = 0;
    int members[64];
    int count = 0;
    for (int f = 0; f < 64; ++f) {
        size += has(clash, f) ? 1 : 0;
        if (has(wanted, f)) {
            members[count++] = f;
        }
    }
    for (int k = 2; k < size && k <= 4; ++k) {
        int pick[4];
        for (int i = 0; i < k; ++i) {
            pick[i] = i;
        }
        for (;;) {
            Features set = 0;
            for (int i = 0; i < k; ++i) {
                set |= feature_bit(members[pick[i]]);
            }
            if (!holds(set)) {
                return set;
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
    return clash;
}

} // namespace grpdist
