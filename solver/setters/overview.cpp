// grpdist --overview: what a suite of instances covers. Each instance is
// read once, by the check's own pass; a clean one is answered as a run
// answers it, and the features below that it reaches are told; at the end,
// each feature with how many instances reach it, so that a setter sees at
// once what the suite never reaches.
#include "setters.h"
#include "system.h"
#include "text.h"

namespace grpdist {

namespace {

enum Feature {
    no_groups,
    one_group,
    hundred_groups,
    empty_group,
    full_group,
    repeated_element,
    element_0,
    element_255,
    start_is_end,
    start_unheld,
    end_unheld,
    no_route,
    same_group,
    answer_1,
    through_every_group,
    tied_routes,
    features
};

constexpr const char* names[features] = {
    "no-groups",    "one-group",        "100-groups",          "empty-group",
    "full-group",   "repeated-element", "element-0",           "element-255",
    "start-is-end", "start-unheld",     "end-unheld",          "no-route",
    "same-group",   "answer-1",         "through-every-group", "tied-routes",
};

// How many instances reach each feature, and the first of them.
struct Tally {
    std::int64_t files = 0;
    const char* first = nullptr;
};
Tally tallies[features];

bool held(const Instance& in, std::int32_t value) {
    for (int g = 0; g < in.groups; ++g) {
        if (in.sets[g].holds(format::element_of(value))) {
            return true;
        }
    }
    return false;
}

// How many shortest routes lead from the start to the end of the instance
// last answered, two standing for two or more: each node's count is the
// sum of those of its neighbours a step nearer the end.
int shortest_routes() {
    const Answered a = last_answered();
    const int nodes = a.groups + 2;
    const int end = nodes;
    const int to_end = a.distance(nodes - 1, end);
    if (to_end < 0) {
        return 0;
    }
    int routes[format::most_groups + 2] = {};
    routes[end - 1] = 1;
    for (int step = 1; step <= to_end; ++step) {
        for (int v = 1; v <= nodes; ++v) {
            if (a.distance(v, end) != step) {
                continue;
            }
            for (int u = 1; u <= nodes; ++u) {
                if (a.distance(v, u) == 1 && a.distance(u, end) == step - 1) {
                    routes[v - 1] =
                        routes[v - 1] + routes[u - 1] > 2 ? 2 : routes[v - 1] + routes[u - 1];
                }
            }
        }
    }
    return routes[nodes - 2];
}

// What the clean instance `found`, answered `moves`, reaches.
void reach(const Findings& found, std::int32_t moves, bool (&reached)[features]) {
    const Instance& in = found.instance;
    const int m = in.groups;
    reached[no_groups] = m == 0;
    reached[one_group] = m == 1;
    reached[hundred_groups] = m == format::most_groups;
    reached[empty_group] = found.empty_group;
    reached[repeated_element] = found.repeated_element;
    for (int g = 0; g < m; ++g) {
        reached[full_group] |= in.sets[g].full();
        reached[element_0] |= in.sets[g].holds(0);
        reached[element_255] |= in.sets[g].holds(255);
    }
    const bool start_held = held(in, in.start);
    const bool end_held = held(in, in.end);
    reached[start_is_end] = in.start == in.end;
    reached[start_unheld] = !start_held;
    reached[end_unheld] = !end_held;
    reached[no_route] = start_held && end_held && moves == -1;
    reached[same_group] = in.start != in.end && moves == 0;
    reached[answer_1] = moves == 1;
    reached[through_every_group] = m >= 2 && moves == m - 1;
    reached[tied_routes] = in.start != in.end && shortest_routes() > 1;
}

} // namespace

int overview(const Console& console, const char* name) {
    static Findings found;
    inspect(console, found, Reach::on);
    if (found.failure != 0) {
        complain(console, name, system::reason(found.failure));
        return 1;
    }
    Text out(console, standard_output);
    out.name(name) << ": groups=" << found.groups << " values=" << found.values;
    if (found.error != 0) {
        out << " error=" << found.error;
    }
    if (found.slips > 0) {
        out << " slips=" << found.slips;
    } else {
        const std::int32_t moves = answer(found.instance);
        out << " answer=" << moves;
        bool reached[features] = {};
        reach(found, moves, reached);
        for (int f = 0; f < features; ++f) {
            if (reached[f]) {
                out << " " << names[f];
                if (tallies[f].files++ == 0) {
                    tallies[f].first = name;
                }
            }
        }
    }
    out << "\n";
    return found.slips > 0 ? 1 : 0;
}

int overview_end(const Console& console) {
    Text out(console, standard_output);
    out << "\n";
    for (int f = 0; f < features; ++f) {
        out << names[f] << ": ";
        if (tallies[f].files == 0) {
            out << "none\n";
        } else {
            out << tallies[f].files << (tallies[f].files == 1 ? " file" : " files") << " (first ";
            out.name(tallies[f].first) << ")\n";
        }
    }
    return 0;
}

} // namespace grpdist
