// grpdist --overview: what a suite of instances covers. Each instance is
// read once, by the check's own inspection; a clean one (or one whose slips
// are all accepted) is answered as a run answers it, and the features
// below that it reaches are told. At the end come each feature with how
// many instances reach it, the bounds that they span, and what was left
// out, so that a setter sees at once what the suite never reaches.
#include "setters.h"
#include "system.h"
#include "text.h"

#include <utility>

namespace grpdist {

namespace {

constexpr const char* names[feature_count] = {
    "no-groups",      "one-group",      "100-groups",
    "empty-group",    "full-group",     "repeated-element",
    "element-0",      "element-255",    "start-is-end",
    "start-unheld",   "end-unheld",     "no-route",
    "same-group",     "answer-1",       "through-every-group",
    "tied-routes",    "largest",        "start-in-several",
    "end-in-several", "equal-elements", "hex-number",
    "negative-size",  "eof-mark",       "missing-numbers",
    "long-token",     "control-byte",   "text-after-end",
    "wrapped-value",
};

// How many groups of the instance hold the element of `value`.
int holding(const Instance& in, std::int32_t value) {
    int groups = 0;
    for (int g = 0; g < in.groups; ++g) {
        groups += in.sets[g].holds(format::element_of(value)) ? 1 : 0;
    }
    return groups;
}

} // namespace

const char* feature_name(int feature) {
    return names[feature];
}

void reach(const Findings& found, std::int32_t moves, bool (&reached)[feature_count]) {
    const Instance& in = found.instance;
    const int m = in.groups;
    for (bool& r : reached) {
        r = false;
    }
    reached[feature::no_groups] = m == 0;
    reached[feature::one_group] = m == 1;
    reached[feature::hundred_groups] = m == format::most_groups;
    reached[feature::empty_group] = found.empty_group;
    reached[feature::repeated_element] = found.repeated_element;
    bool every_full = m == format::most_groups;
    for (int g = 0; g < m; ++g) {
        reached[feature::full_group] |= in.sets[g].full();
        every_full = every_full && in.sets[g].full();
        reached[feature::element_0] |= in.sets[g].holds(0);
        reached[feature::element_255] |= in.sets[g].holds(255);
    }
    const int start_held = holding(in, in.start);
    const int end_held = holding(in, in.end);
    const bool equal = in.start == in.end;
    reached[feature::start_is_end] = equal;
    reached[feature::start_unheld] = start_held == 0;
    reached[feature::end_unheld] = end_held == 0;
    reached[feature::no_route] = start_held > 0 && end_held > 0 && moves == -1;
    reached[feature::same_group] = !equal && moves == 0;
    reached[feature::answer_1] = moves == 1;
    reached[feature::through_every_group] = m >= 2 && moves == m - 1;
    reached[feature::tied_routes] = !equal && shortest_routes() > 1;
    reached[feature::largest] = every_full;
    reached[feature::start_in_several] = start_held >= 2;
    reached[feature::end_in_several] = end_held >= 2;
    reached[feature::equal_elements] =
        !equal && format::element_of(in.start) == format::element_of(in.end);
    reached[feature::hex_number] = found.hex_number;
    reached[feature::negative_size] = found.negative_size;
    reached[feature::eof_mark] = found.eof_mark;
    reached[feature::missing_numbers] = found.missing_numbers;
    reached[feature::long_token] = found.long_token;
    reached[feature::control_byte] = found.control_byte;
    reached[feature::text_after_end] = found.text_after_end;
    reached[feature::wrapped_value] = found.wrapped_value;
}

namespace {

// How many instances reach each feature, and the first of them.
struct Tally {
    std::int64_t files = 0;
    const char* first = nullptr;
};
Tally tallies[feature_count];

// The least and the greatest value of a quantity over the clean
// instances, each with the first file that reaches it.
struct Bounds {
    bool any = false;
    std::int64_t least = 0;
    std::int64_t most = 0;
    const char* least_in = nullptr;
    const char* most_in = nullptr;

    void take(std::int64_t value, const char* name) {
        if (!any || value < least) {
            least = value;
            least_in = name;
        }
        if (!any || value > most) {
            most = value;
            most_in = name;
        }
        any = true;
    }
};
Bounds groups;
Bounds sizes;
Bounds values;
Bounds answers;

// The files left out of the features and the bounds.
std::int64_t with_slips = 0;
std::int64_t with_errors = 0;
std::int64_t unreadable = 0;

} // namespace

int overview(const Console& console, const char* name, unsigned accepted) {
    static Findings found;
    inspect(console, found, Reach::on, accepted);
    if (found.failure != 0) {
        complain(console, name, system::reason(found.failure));
        ++unreadable;
        return 1;
    }
    Text out(console, standard_output);
    out.name(name) << ": groups=" << found.groups << " values=" << found.values;
    if (found.error != 0) {
        out << " error=" << found.error;
    }
    if (found.stopped) {
        out << " slips=100+";
    } else if (found.slips > 0) {
        out << " slips=" << found.slips;
    }
    if (!found.clean()) {
        ++(found.error != 0 ? with_errors : with_slips);
        out << "\n";
        return 1;
    }
    const std::int32_t moves = answer(found.instance);
    out << " answer=" << moves;
    bool reached[feature_count];
    reach(found, moves, reached);
    for (int f = 0; f < feature_count; ++f) {
        if (reached[f]) {
            out << " " << names[f];
            if (tallies[f].files++ == 0) {
                tallies[f].first = name;
            }
        }
    }
    out << "\n";
    groups.take(found.groups, name);
    if (found.sized) {
        sizes.take(found.least_size, name);
        sizes.take(found.most_size, name);
    }
    values.take(found.values, name);
    answers.take(moves, name);
    return 0;
}

void overview_unopened() {
    ++unreadable;
}

namespace {

void bounds_line(Text& out, const char* quantity, const Bounds& b) {
    out << quantity << ": ";
    if (!b.any) {
        out << "none\n";
        return;
    }
    out << b.least << " (";
    out.name(b.least_in) << ") to " << b.most << " (";
    out.name(b.most_in) << ")\n";
}

} // namespace

int overview_end(const Console& console) {
    Text out(console, standard_output);
    out << "\n";
    for (int f = 0; f < feature_count; ++f) {
        out << names[f] << ": ";
        if (tallies[f].files == 0) {
            out << "none\n";
        } else {
            out << tallies[f].files << (tallies[f].files == 1 ? " file" : " files") << " (first ";
            out.name(tallies[f].first) << ")\n";
        }
    }
    out << "\n";
    bounds_line(out, "groups", groups);
    bounds_line(out, "group-size", sizes);
    bounds_line(out, "values", values);
    bounds_line(out, "answer", answers);
    out << "left out:";
    const char* comma = "";
    for (const auto& [count, what] :
         {std::pair{with_slips, " with slips"}, std::pair{with_errors, " with run-time errors"},
          std::pair{unreadable, " unreadable"}}) {
        if (count > 0) {
            out << comma << " " << count << what;
            comma = ",";
        }
    }
    out << (with_slips + with_errors + unreadable == 0 ? " none\n" : "\n");
    return 0;
}

} // namespace grpdist
