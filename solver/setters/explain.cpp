// grpdist --explain: a plain run, whose answer line stands as it is, and
// then the route behind the answer, read off the distances that the run
// computed: from the start, at each step the group with the lowest number
// among those a step nearer the end.
#include "setters.h"
#include "text.h"

namespace grpdist {

namespace {

// The lowest element that nodes `x` and `y` both hold.
unsigned shared(const Answered& answered, int x, int y) {
    unsigned e = 0;
    while (e < 255 && !(answered.holds(x, e) && answered.holds(y, e))) {
        ++e;
    }
    return e;
}

// Group `g`'s number and its members.
void group(Text& out, const Answered& answered, int g) {
    out << "group " << g << " {";
    const char* space = "";
    for (unsigned e = 0; e < format::elements; ++e) {
        if (answered.holds(g, e)) {
            out << space << e;
            space = " ";
        }
    }
    out << "}";
}

// The lines after the answer.
void route(Text& out, const Answered& answered) {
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
        group(out, answered, steps[i]);
        if (i == 0) {
            out << " holds the start element " << start_element;
            if (count == 1) {
                out << " and the end element " << end_element;
            }
        }
        if (i + 1 < count) {
            out << (i == 0 ? ", shares " : " shares ") << shared(answered, steps[i], steps[i + 1])
                << " with group " << steps[i + 1];
        } else if (i > 0) {
            out << " holds the end element " << end_element;
        }
        out << "\n";
    }
}

} // namespace

int explain(const Console& console, const char* /*name*/) {
    const int status = run(console);
    const Answered answered = last_answered();
    if (status != 0 || answered.groups < 0) {
        return status;
    }
    Text out(console, standard_output);
    route(out, answered);
    return status;
}

} // namespace grpdist
