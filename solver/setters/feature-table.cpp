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
static_assert(std::size(feature_table) <= 64, "a set of features is 64 bits");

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

} // namespace grpdist
