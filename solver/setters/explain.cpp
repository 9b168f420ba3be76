// grpdist --explain: what a run writes, its answer line as it stands, and
// then the route behind the answer, read off the distances that the run
// computed: from the start, at each step the group with the lowest number
// among those a step nearer the end. The instance is read by the check's
// inspection, no further than a run reads it, so that the slips that the
// run meets can be told, and a shared input is left where a run leaves it.
#include "feature-table.h"
#include "setters.h"
#include "text.h"

namespace grpdist {

int shortest_routes(const Answered& a) {
    // Each node's count is the sum of those of its neighbours a step
    // nearer the end.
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

namespace {

// The lowest element that groups `x` and `y` of `in` both hold.
unsigned shared(const Instance& in, int x, int y) {
    unsigned e = 0;
    while (e < 255 && !(in.sets[x - 1].holds(e) && in.sets[y - 1].holds(e))) {
        ++e;
    }
    return e;
}

// Group `g`'s number and its members, a run of three or more as its first
// and last: "group 2 {1-5 7 9-12}".
void group(Text& out, const Instance& in, int g) {
    const format::Elements& set = in.sets[g - 1];
    out << "group " << g << " {";
    const char* space = "";
    for (unsigned e = 0; e < format::elements;) {
        if (!set.holds(e)) {
            ++e;
            continue;
        }
        unsigned last = e;
        while (last + 1 < format::elements && set.holds(last + 1)) {
            ++last;
        }
        out << space << e;
        if (last >= e + 2) {
            out << "-" << last;
        } else if (last == e + 1) {
            out << " " << last;
        }
        space = " ";
        e = last + 1;
    }
    out << "}";
}

// The lines after the answer to `in`.
void route(Text& out, const Instance& in, const Answered& answered) {
    const int start = answered.groups + 1;
    const int end = answered.groups + 2;
    const unsigned start_element = format::element_of(answered.start);
    const unsigned end_element = format::element_of(answered.end);
    if (answered.start == answered.end) {
        out << "the start and end values are equal: " << answered.start << "\n";
        return;
    }
    if (answered.distance(start, end) < 0) {
        int first = 1;
        while (first <= answered.groups && answered.distance(start, first) < 0) {
            ++first;
        }
        if (first > answered.groups) {
            out << "no group holds the start element " << start_element << "\n";
            return;
        }
        out << "groups reached from the start element " << start_element << ":";
        for (int g = first; g <= answered.groups; ++g) {
            if (answered.distance(start, g) >= 0) {
                out << " " << g;
            }
        }
        out << "; none holds the end element " << end_element << "\n";
        return;
    }
    int steps[format::most_groups];
    int count = 0;
    for (int at = start; answered.distance(at, end) > 1 && count < answered.groups;) {
        const auto nearer = [&](int g) {
            return answered.distance(at, g) == 1 &&
                   answered.distance(g, end) == answered.distance(at, end) - 1;
        };
        int next = 1;
        while (next <= answered.groups && !nearer(next)) {
            ++next;
        }
        // Shortest distances always have such a group.
        if (next > answered.groups) {
            break;
        }
        steps[count++] = next;
        at = next;
    }
    for (int i = 0; i < count; ++i) {
        group(out, in, steps[i]);
        if (i == 0) {
            out << " holds the start element " << start_element;
            if (count == 1) {
                out << " and the end element " << end_element;
            }
        }
        if (i + 1 < count) {
            out << (i == 0 ? ", shares " : " shares ") << shared(in, steps[i], steps[i + 1])
                << " with group " << steps[i + 1];
        } else if (i > 0) {
            out << " holds the end element " << end_element;
        }
        out << "\n";
    }
    if (shortest_routes(answered) > 1) {
        out << "other routes are as short; the one with the lowest group numbers is shown\n";
    }
}

// Says how many slips the run met in `file` (nullptr for standard input),
// and how to see them.
void tell_slips(const Console& console, const char* file, std::int64_t slips, unsigned accepted) {
    Text err(console, standard_error);
    err << "grpdist: ";
    err.name(file != nullptr ? file : "standard input")
        << ": " << slips << (slips == 1 ? " slip" : " slips") << "; grpdist --check";
    if (accepted != 0) {
        err << " --accept ";
        write_kinds(err, accepted);
    }
    // Standard input is what --check reads without a FILE.
    if (file != nullptr) {
        err << " ";
        err.name(file);
    }
    err << " shows where\n";
}

} // namespace

int explain(const Console& console, const char* file, unsigned accepted) {
    static Findings found;
    inspect(console, found, Reach::as_run, {accepted});
    const std::int32_t failed =
        found.failure != 0 ? static_cast<std::int32_t>(found.failure) : found.error;
    const int status = failed != 0 ? error_line(console, found.stop, failed)
                                   : answer_line(console, found.instance);
    if (status == 0 && failed == 0) {
        Text out(console, standard_output);
        route(out, found.instance, answer(found.instance));
    }
    if (found.slips > 0) {
        tell_slips(console, file, found.slips, accepted);
    }
    return status;
}

} // namespace grpdist
