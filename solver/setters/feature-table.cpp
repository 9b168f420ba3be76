/*
 * Holds the tables of slip kinds, features and wrong solutions, and the code that looks names up
 * in them and runs their tests. judge() first condenses an instance and its answer into a Judged;
 * reached() and failed() then run the rows' function pointers on it and gather the results as bit
 * sets. A row's place in its table is its bit in the set and the index that the name lookups give,
 * so moving a row changes both. The wrong solutions work out their answers from the groups as
 * read, mostly through one shared breadth-first search, and failed() compares them with the answer
 * already found.
 */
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
    {"layout", slip::layout},
    {"number-form", slip::number_form},
    {"bounds", slip::bounds},
    {"all", slip::all},
};
// These point into kind_table by position, so a row inserted or moved there needs the indices here
// changed with it, or features would silently take another kind's bits and name.
constexpr const Kind* wrapped_value = &kind_table[0];
constexpr const Kind* negative_size = &kind_table[1];
constexpr const Kind* missing_numbers = &kind_table[2];
constexpr const Kind* long_token = &kind_table[3];
constexpr const Kind* control_byte = &kind_table[4];
constexpr const Kind* text_after_end = &kind_table[5];
constexpr const Kind* layout = &kind_table[6];
constexpr const Kind* number_form = &kind_table[7];

// ---- The features

constexpr Shapes equal = shape_bit(Shape::equal);
constexpr Shapes both = shape_bit(Shape::both);
constexpr Shapes chain = shape_bit(Shape::chain);
constexpr Shapes apart = shape_bit(Shape::apart);

// The limit on groups. It also sizes the search arrays below, and as a group number it is the last
// group of a full-sized instance.
constexpr int most = format::most_groups;
// A range that holds just the count 0. It is not the empty range no_count, {1, 0}, which no count
// falls in.
constexpr Bounds none{0, 0};
constexpr Bounds one{1, 1};
constexpr Bounds all{most, most};
constexpr Bounds held{1, most};
constexpr Bounds several{2, most};
// The answer of an instance without a route is -1, so this range holds that one answer.
constexpr Bounds no_answer{-1, -1};
constexpr Bounds zero{0, 0};

// The loop stops at the first difference or at the end of `a`, so the last comparison is true only
// when both strings end together: "all" against "allow" compares the terminator with 'o' and gives
// false.
bool same_name(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

// The row of `rows` whose name is `name`, whole, or -1.
template <typename Row, std::size_t n> int row_named(const Row (&rows)[n], const char* name) {
    // Rows are tried in order, so if two shared a name the earlier one would be found.
    for (std::size_t r = 0; r < n; ++r) {
        if (same_name(rows[r].name, name)) {
            return static_cast<int>(r);
        }
    }
    return -1;
}

// Compares the values as given, not their elements: two different values that stand for one
// element are unequal here, and that case is the feature equal-elements.
bool equal_values(const Judged& j) {
    return j.answered.start == j.answered.end;
}

// Each row names what it asks beside its name and its test, and what
// leaving it out takes away.
constexpr Feature feature_table[] = {
    {.name = "no-groups",
     .groups = none,
     .without = {.groups = none},
     .reached = [](const Judged& j) { return j.answered.groups == 0; }},
    {.name = "one-group",
     .groups = one,
     .without = {.groups = one},
     .reached = [](const Judged& j) { return j.answered.groups == 1; }},
    {.name = "100-groups",
     .groups = all,
     .without = {.groups = all},
     .reached = [](const Judged& j) { return j.answered.groups == most; }},
    {.name = "empty-group",
     .needs = need::empty_group,
     .without = {.avoids = need::empty_group},
     .reached = [](const Judged& j) { return j.found.empty_group; }},
    {.name = "full-group",
     .shapes = equal | both,
     .needs = need::full_group,
     .without = {.avoids = need::full_group | need::every_full},
     .reached = [](const Judged& j) { return j.any_full; }},
    {.name = "repeated-element",
     .needs = need::repeat,
     .without = {.avoids = need::repeat},
     .reached = [](const Judged& j) { return j.found.repeated_element; }},
    {.name = "element-0",
     .needs = need::element_0,
     .without = {.avoids = need::element_0 | need::full_group | need::every_full},
     .reached = [](const Judged& j) { return j.holds_0; }},
    {.name = "element-255",
     .needs = need::element_255,
     .without = {.avoids = need::element_255 | need::full_group | need::every_full},
     .reached = [](const Judged& j) { return j.holds_255; }},
    {.name = "start-is-end",
     .shapes = equal,
     .without = {.shapes = equal},
     .reached = equal_values},
    {.name = "start-unheld",
     .shapes = equal | apart,
     .start_held = none,
     .without = {.start_held = none},
     .reached = [](const Judged& j) { return j.start_held == 0; }},
    {.name = "end-unheld",
     .shapes = equal | apart,
     .end_held = none,
     .without = {.end_held = none},
     .reached = [](const Judged& j) { return j.end_held == 0; }},
    {.name = "no-route",
     .shapes = apart,
     .start_held = held,
     .end_held = held,
     .answer = no_answer,
     .needs = need::ends_apart,
     .without = {.avoids = need::ends_apart},
     .reached =
         [](const Judged& j) {
             // The answer is also -1 when no group holds one of the ends, so both counts are
             // tested to keep this feature apart from start-unheld and end-unheld.
             return j.start_held > 0 && j.end_held > 0 && j.answered.moves == -1;
         }},
    {.name = "same-group",
     .shapes = both,
     .answer = zero,
     .without = {.shapes = both},
     .reached = [](const Judged& j) { return !equal_values(j) && j.answered.moves == 0; }},
    {.name = "answer-1",
     .shapes = chain,
     .answer = one,
     .without = {.answer = one},
     .reached = [](const Judged& j) { return j.answered.moves == 1; }},
    {.name = "through-every-group",
     .shapes = chain,
     .start_held = one,
     .end_held = one,
     .needs = need::whole_route,
     .without = {.avoids = need::whole_route},
     .reached =
         [](const Judged& j) {
             // A route of k moves passes through k + 1 groups, so 4 moves among 5 groups uses them
             // all. A single group with answer 0 would satisfy the equation too, hence the test
             // for at least two.
             return j.answered.groups >= 2 && j.answered.moves == j.answered.groups - 1;
         }},
    {.name = "tied-routes",
     .shapes = both | chain,
     .needs = need::tie,
     .without = {.avoids = need::tie},
     .reached = [](const Judged& j) { return !equal_values(j) && j.routes > 1; }},
    {.name = "largest",
     .shapes = equal | both,
     .groups = all,
     .needs = need::every_full,
     .without = {.avoids = need::every_full},
     .reached = [](const Judged& j) { return j.every_full; }},
    {.name = "start-in-several",
     .start_held = several,
     .without = {.start_held = several},
     .reached = [](const Judged& j) { return j.start_held >= 2; }},
    {.name = "end-in-several",
     .end_held = several,
     .without = {.end_held = several},
     .reached = [](const Judged& j) { return j.end_held >= 2; }},
    {.name = "equal-elements",
     .kind = wrapped_value,
     .shapes = both | apart,
     .needs = need::one_element,
     .without = {.avoids = need::one_element},
     .reached =
         [](const Judged& j) {
             // Different values of one element: the values must differ, or every start-is-end
             // instance would count as well.
             return !equal_values(j) &&
                    format::element_of(j.answered.start) == format::element_of(j.answered.end);
         }},
    {.name = "hex-number",
     .kind = number_form,
     .needs = need::hex_count,
     .without = {.avoids = need::hex_count},
     .reached = [](const Judged& j) { return j.found.hex_number; }},
    {.name = negative_size->name,
     .kind = negative_size,
     .needs = need::negative,
     .without = {.avoids = need::negative},
     .reached = [](const Judged& j) { return j.found.negative_size; }},
    {.name = "eof-mark",
     .kind = layout,
     .needs = need::eof_mark,
     .without = {.avoids = need::eof_mark},
     .reached = [](const Judged& j) { return j.found.eof_mark; }},
    {.name = missing_numbers->name,
     .kind = missing_numbers,
     .needs = need::end_missing,
     .without = {.avoids = need::end_missing},
     .reached = [](const Judged& j) { return j.found.missing_numbers; }},
    {.name = long_token->name,
     .kind = long_token,
     .needs = need::long_count,
     .without = {.avoids = need::long_count},
     .reached = [](const Judged& j) { return j.found.long_token; }},
    {.name = control_byte->name,
     .kind = control_byte,
     .needs = need::control,
     .without = {.avoids = need::control},
     .reached = [](const Judged& j) { return j.found.control_byte; }},
    {.name = text_after_end->name,
     .kind = text_after_end,
     .needs = need::words_after,
     .without = {.avoids = need::words_after},
     .reached = [](const Judged& j) { return j.found.text_after_end; }},
    {.name = wrapped_value->name,
     .kind = wrapped_value,
     .needs = need::wrapped,
     .without = {.avoids = need::wrapped | need::one_element},
     .reached = [](const Judged& j) { return j.found.wrapped_value; }},
};
// reached() shifts a 64-bit one by the row's index, and a 65th row would shift past the width of
// the type.
static_assert(std::size(feature_table) <= 64, "a set of features is 64 bits");

// ---- The wrong solutions

// The answer that a run gives over an overlap graph of groups 1 to M:
// `meets(x, y)` whether groups x and y share an element, `starts(g)` and
// `ends(g)` whether group g holds the start or the end, `joined` whether
// the start and the end meet at once, and `same` whether their values
// are. A breadth-first search from the start, as the run's shortest paths
// give it.
template <typename Meets, typename Starts, typename Ends>
std::int32_t answer_over(int m, Meets meets, Starts starts, Ends ends, bool joined, bool same) {
    // Groups count from 1, so slot 0 goes unused and `m` may be at most `most`. A group gets its
    // distance as it is queued and is never queued again, so the queue cannot overflow.
    int distance[most + 1];
    int queue[most + 1];
    int head = 0;
    int tail = 0;
    // Distances are counted in steps from the start value: a group holding it is at 1, and the end
    // is one step past a group that holds it. -1 means not reached.
    int to_end = joined ? 1 : -1;
    for (int g = 1; g <= m; ++g) {
        // -1 doubles as the mark of a group not yet seen, which the search below relies on.
        distance[g] = starts(g) ? 1 : -1;
        if (distance[g] > 0) {
            queue[tail++] = g;
        }
    }
    while (head < tail) {
        const int x = queue[head++];
        // Groups leave the queue in order of distance, so the first that holds the end gives the
        // least. Where the ends are joined, `to_end` is already 1 and no group can better it.
        if (ends(x) && (to_end < 0 || distance[x] + 1 < to_end)) {
            to_end = distance[x] + 1;
        }
        for (int y = 1; y <= m; ++y) {
            // Group x has its distance already, so whether `meets` says that it meets itself makes
            // no difference.
            if (distance[y] < 0 && meets(x, y)) {
                distance[y] = distance[x] + 1;
                queue[tail++] = y;
            }
        }
    }
    // The steps from the start into its first group and from the last group to the end are not
    // moves. Start, group 3, group 7, end is 3 steps and 1 move. With equal values the answer is
    // 0, but only if the end was reached, so callers pass `joined` as true for them.
    return to_end < 0 ? -1 : same ? 0 : to_end - 2;
}

// The answer over the groups as the run reads them, but for what `starts`,
// `ends` and `joined` make of the ends; `lost` is a group that is taken as
// empty, or 0.
template <typename Starts, typename Ends>
std::int32_t answer_as_read(const Judged& j, Starts starts, Ends ends, bool joined, int lost = 0) {
    // Leaving the lost group out of all three tests removes it from the graph altogether. Since
    // groups count from 1, a `lost` of 0 matches none.
    const Instance& in = j.found.instance;
    return answer_over(
        in.groups,
        [&in, lost](int x, int y) {
            // The search numbers groups from 1 while `sets` is indexed from 0.
            return x != lost && y != lost && in.sets[x - 1].overlaps(in.sets[y - 1]);
        },
        [&starts, lost](int g) { return g != lost && starts(g); },
        [&ends, lost](int g) { return g != lost && ends(g); }, joined, in.start == in.end);
}

// `g` counts from 1 and must be a group of the instance, since nothing here checks it. Group 0,
// which first_holding gives for none, must not be passed.
bool holds_start(const Judged& j, int g) {
    return j.found.instance.sets[g - 1].holds(format::element_of(j.found.instance.start));
}

bool holds_end(const Judged& j, int g) {
    return j.found.instance.sets[g - 1].holds(format::element_of(j.found.instance.end));
}

// The lowest-numbered group that `holds` says holds an end, or 0.
template <typename Holds> int first_holding(const Judged& j, Holds holds) {
    // A result of 0 equals no group number, so a caller that tests g == first finds no group at
    // all and its search has nowhere to start or end.
    for (int g = 1; g <= j.found.instance.groups; ++g) {
        if (holds(j, g)) {
            return g;
        }
    }
    return 0;
}

std::int32_t values_unwrapped(const Judged& j) {
    const Findings& found = j.found;
    // Here the right answer is given back, so failed() does not count this solution as failing the
    // instance.
    if (found.wide_lost) {
        return j.answered.moves;
    }
    const auto meets = [&found](int x, int y) {
        // Two groups meet if their plain sets overlap or if the row of wide_meets for x has the
        // bit of y set. Those bits, like the ones of start_whole and end_whole below, stand for
        // groups numbered from 0, not for elements.
        return found.plain[x - 1].overlaps(found.plain[y - 1]) ||
               found.wide_meets[x - 1].holds(static_cast<unsigned>(y - 1));
    };
    const std::int32_t a = found.instance.start;
    const std::int32_t b = found.instance.end;
    // The ends are joined only when the values themselves are equal, so two values of one element
    // stay apart here.
    return answer_over(
        found.instance.groups, meets,
        [&found](int g) { return found.start_whole.holds(static_cast<unsigned>(g - 1)); },
        [&found](int g) { return found.end_whole.holds(static_cast<unsigned>(g - 1)); }, a == b,
        a == b);
}

// The moves of the first route that a search in depth finds from group
// `g`, `depth` groups down, or -1.
int search_from(const Judged& j, int g, int depth, bool (&seen)[most + 1]) {
    // `depth` counts the groups on the route so far, this one included, so the moves are one
    // fewer. The first route found is returned, not the shortest: if group 1 holds the start, 3
    // the end, and all three overlap, the search goes 1, 2, 3 and gives 2 where 1 is right.
    const Instance& in = j.found.instance;
    // The mark stays after the search backs out, so a group is entered at most once and the
    // recursion goes no deeper than the number of groups.
    seen[g] = true;
    if (holds_end(j, g)) {
        return depth - 1;
    }
    for (int h = 1; h <= in.groups; ++h) {
        if (!seen[h] && in.sets[g - 1].overlaps(in.sets[h - 1])) {
            const int moves = search_from(j, h, depth + 1, seen);
            if (moves >= 0) {
                return moves;
            }
        }
    }
    return -1;
}

std::int32_t depth_first(const Judged& j) {
    const Instance& in = j.found.instance;
    // Equal values give 0 even when no group holds them, so this has to come before the search,
    // which would find no start group.
    if (in.start == in.end) {
        return 0;
    }
    // Shared by all the start groups. A search that failed has covered whatever its group can
    // reach, so going there again from another start group could not find the end.
    bool seen[most + 1] = {};
    for (int g = 1; g <= in.groups; ++g) {
        if (!seen[g] && holds_start(j, g)) {
            const int moves = search_from(j, g, 1, seen);
            if (moves >= 0) {
                return moves;
            }
        }
    }
    return -1;
}

// Each row says what a draft needs to fail it beside its name and its
// answer.
constexpr Wrong wrong_table[] = {
    {.name = "joined-ends",
     .kind = wrapped_value,
     .shapes = both,
     .needs = need::one_element,
     .answer =
         [](const Judged& j) {
             // Joining two different values of one element makes the end one step from the start,
             // and answer_over turns that into 1 - 2 = -1. When a group holds that element the
             // right answer is 0, so the solution fails. With equal values the answer remains 0.
             const Instance& in = j.found.instance;
             return answer_as_read(
                 j, [&j](int g) { return holds_start(j, g); },
                 [&j](int g) { return holds_end(j, g); },
                 in.start == in.end || format::element_of(in.start) == format::element_of(in.end));
         }},
    {.name = "values-unwrapped",
     .kind = wrapped_value,
     .shapes = both,
     .needs = need::one_element,
     .answer = values_unwrapped},
    {.name = "first-start-group",
     .shapes = both | chain,
     .start_held = several,
     .needs = need::first_start,
     .avoids = need::every_full,
     .answer =
         [](const Judged& j) {
             // If no group holds the start, `first` is 0 and the answer is -1, unless the values
             // are equal, which joins the ends and gives 0.
             const int first = first_holding(j, holds_start);
             return answer_as_read(
                 j, [first](int g) { return g == first; }, [&j](int g) { return holds_end(j, g); },
                 equal_values(j));
         }},
    {.name = "first-end-group",
     .shapes = both | chain,
     .end_held = several,
     .needs = need::first_end,
     .avoids = need::every_full,
     .answer =
         [](const Judged& j) {
             const int first = first_holding(j, holds_end);
             return answer_as_read(
                 j, [&j](int g) { return holds_start(j, g); },
                 [first](int g) { return g == first; }, equal_values(j));
         }},
    {.name = "groups-counted",
     .shapes = both | chain,
     .answer =
         [](const Judged& j) {
             // A route of 2 moves passes 3 groups and is answered as 3. The answers for equal
             // values and for no route are left as they are.
             const std::int32_t moves = j.answered.moves;
             return !equal_values(j) && moves >= 0 ? moves + 1 : moves;
         }},
    {.name = "equal-needs-group",
     .shapes = equal,
     .start_held = none,
     .answer =
         [](const Judged& j) {
             // Differs from the right answer only where the values are equal and no group holds
             // them, which is why the row asks for a start held by none.
             return equal_values(j) ? (j.start_held > 0 ? 0 : -1) : j.answered.moves;
         }},
    {.name = "no-route-zero",
     .shapes = apart,
     .answer = [](const Judged& j) { return j.answered.moves == -1 ? 0 : j.answered.moves; }},
    {.name = "last-group-lost",
     .shapes = both | chain,
     .groups = all,
     .needs = need::last_route,
     .avoids = need::tie | need::full_group | need::every_full,
     .answer =
         [](const Judged& j) {
             // The group taken as empty is number `most`, so an instance with fewer groups loses
             // nothing and gets the right answer. The row therefore asks for the full count of
             // groups.
             return answer_as_read(
                 j, [&j](int g) { return holds_start(j, g); },
                 [&j](int g) { return holds_end(j, g); }, equal_values(j), most);
         }},
    {.name = "depth-first",
     .shapes = both | chain,
     .start_held = several,
     .needs = need::first_start,
     .avoids = need::every_full,
     .answer = depth_first},
};
// Wrongs is a 32-bit type, and its default of all ones in failed() asks for every row.
static_assert(std::size(wrong_table) <= 32, "a set of wrong solutions is 32 bits");

} // namespace

Rows<Kind> kinds() {
    return Rows<Kind>(kind_table);
}

// Kinds are added to `accepted` as they are read, so those before an unknown one stay added: for
// "layout,foo" the bits of layout are set and the result points at "foo" within `list`.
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
            // The comparison is bounded by `end`, since an item in the list may end at a comma and
            // not at a terminator.
            while (c < end && *n == *c) {
                ++n;
                ++c;
            }
            // Both must be used up: "lay" ends its item while the row's name still has letters, so
            // it does not match layout.
            if (c == end && *n == '\0') {
                known = &kind;
            }
        }
        // An empty item matches no name, so an empty list, a doubled comma or a trailing one is
        // reported as unknown here.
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
    // Empty until the first name is written, so commas come only between names.
    const char* comma = "";
    for (const Kind& kind : kind_table) {
        // The row "all" shares bits with whatever is accepted, so it is left out by name of its
        // bits unless every kind is accepted, and then it is the one row written.
        if (every ? kind.bits == slip::all
                  : kind.bits != slip::all && (accepted & kind.bits) != 0) {
            out << comma << kind.name;
            comma = ",";
        }
    }
}

Rows<Feature> features() {
    return Rows<Feature>(feature_table);
}

// The index is the feature's bit number. Test for -1 before handing it to feature_bit, where it
// would become a shift far past 64 bits.
int feature_named(const char* name) {
    return row_named(feature_table, name);
}

Rows<Wrong> wrongs() {
    return Rows<Wrong>(wrong_table);
}

int wrong_named(const char* name) {
    return row_named(wrong_table, name);
}

// `answers`, if given, needs room for a slot per row of wrong_table. Slots of solutions that were
// skipped or gave the right answer are not written, so read them only where the returned set has
// the bit.
Wrongs failed(const Judged& judged, Wrongs among, std::int32_t* answers) {
    Wrongs set = 0;
    for (std::size_t w = 0; w < std::size(wrong_table); ++w) {
        // The shift binds tighter than the mask, so this tests bit w of `among`. Solutions not
        // asked for are never run.
        if ((among >> w & 1U) == 0) {
            continue;
        }
        const std::int32_t said = wrong_table[w].answer(judged);
        if (said != judged.answered.moves) {
            set |= Wrongs{1} << w;
            if (answers != nullptr) {
                answers[w] = said;
            }
        }
    }
    return set;
}

Judged judge(const Findings& found, const Answered& answered) {
    // Judged keeps references to both arguments, so they must outlive the result.
    Judged j{found, answered};
    const Instance& in = found.instance;
    // Holding is judged by element, so a start value that wraps counts the groups holding the
    // element it stands for.
    const unsigned start = format::element_of(in.start);
    const unsigned end = format::element_of(in.end);
    // Begins with the group count and can only be cleared in the loop, so 99 full groups, or none
    // at all, leave it false.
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
        // The tests read the counts and flags that judge() fills in, so `judged` has to come from
        // there. Several features may hold at once, and their bits add up.
        set |= feature_table[f].reached(judged) ? feature_bit(static_cast<int>(f)) : 0;
    }
    return set;
}

} // namespace grpdist
