// grpdist --explain: what a run writes, its answer line as it stands, and
// then the route behind the answer, read off the distances that the run
// computed: from the start, at each step the group with the lowest number
// among those a step nearer the end. The instance is read by the check's
// inspection, no further than a run reads it, so that the slips that the
// run meets can be told, and a shared input is left where a run leaves it.
#include "feature-table.h"
#include "setters.h"
#include "system.h"
#include "text.h"

#include <cstdint>
#include <cstring>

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

// The elements of `set`, a run of three or more as its first and last:
// "1-5 7 9-12".
void runs(Text& out, const format::Elements& set) {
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
}

// The members of a group: "{1-5 7 9-12}".
void members(Text& out, const format::Elements& set) {
    out << "{";
    runs(out, set);
    out << "}";
}

// Group `g`'s number and its members: "group 2 {1-5 7 9-12}".
void group(Text& out, const Instance& in, int g) {
    out << "group " << g << " ";
    members(out, in.sets[g - 1]);
}

// The groups of the route from the start to the end, into `steps`: at
// each step the group with the lowest number among those a step nearer
// the end. How many; none where no route leads there.
int route_of(const Answered& answered, int (&steps)[format::most_groups]) {
    const int end = answered.groups + 2;
    int count = 0;
    for (int at = answered.groups + 1; answered.distance(at, end) > 1 && count < answered.groups;) {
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
    return count;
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
    const int count = route_of(answered, steps);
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

// Writes `file` as a word that the system's shell hands --check whole, as
// a FILE and not an option: after "--" where it begins with "-", and in
// the shell's quotes where it holds more than letters, digits and a few
// marks that no shell takes for its own.
void write_file_word(Text& out, const char* file) {
    if (file[0] == '-') {
        out << "-- ";
    }
    bool plain = file[0] != '\0';
    for (const char* c = file; *c != '\0'; ++c) {
        const char b = *c;
        plain = plain && ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') ||
                          (b >= '0' && b <= '9') || std::strchr("._/+-:=@%,", b) != nullptr);
    }
    if (plain) {
        out.name(file);
        return;
    }
    const char quote[2] = {system::shell_quote(), '\0'};
    out << quote;
    for (const char* c = file; *c != '\0'; ++c) {
        // A POSIX shell ends the quote, takes the quote mark alone, and
        // quotes again; a Windows name holds no double quote.
        if (*c == quote[0]) {
            out << "'\\''";
        } else {
            out.name(c, 1);
        }
    }
    out << quote;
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
        write_file_word(err, file);
    }
    err << " shows where\n";
}

// Reads the instance on `console` as a run reads it. Where the run ends
// with an error, writes what it writes and gives its status; otherwise
// gives what `then` makes of the instance. Then tells the slips that the
// run met, but those accepted, after what was written.
template <typename Then>
int read_as_run(const Console& console, const char* file, unsigned accepted, Then then) {
    static Findings found;
    inspect(console, found, Reach::as_run, {accepted});
    const std::int32_t failed =
        found.failure != 0 ? static_cast<std::int32_t>(found.failure) : found.error;
    const int status = failed != 0 ? error_line(console, found.stop, failed) : then(found.instance);
    if (found.slips > 0) {
        tell_slips(console, file, found.slips, accepted);
    }
    return status;
}

// ---- --draw

// Graphviz's attributes for what --draw tells apart: the route, and the
// groups that no route from the start reaches.
constexpr const char* route_node = R"(style=filled, fillcolor="#fde0dd", color="#c0392b")";
constexpr const char* route_edge = R"(style=bold, penwidth=2.5, color="#c0392b")";
constexpr const char* faded = "color=gray75, fontcolor=gray60";

// More edges between groups than this are laid out as a spring's.
constexpr int many_edges = 300;

// The elements that two sets share, as an edge's label: the element where
// it is one, the elements where they are a few, else how many.
void shared_label(Text& out, const format::Elements& x, const format::Elements& y) {
    format::Elements both{};
    int count = 0;
    for (unsigned w = 0; w < 4; ++w) {
        both.words[w] = x.words[w] & y.words[w];
        // Counted bit by bit: std::popcount would call into libgcc_s on
        // a CPU without the instruction, and grpdist needs only libc.
        for (std::uint64_t rest = both.words[w]; rest != 0; rest &= rest - 1) {
            ++count;
        }
    }
    if (count <= 3) {
        runs(out, both);
    } else {
        out << count << " shared";
    }
}

// Ends a node's or an edge's line, with the attributes `how`, if any.
void close(Text& out, const char* how) {
    if (how != nullptr) {
        out << ", " << how;
    }
    out << "];\n";
}

// The edges: the start and the end to the groups that hold them, and the
// groups to each other where they share elements; the route's drawn
// apart.
void draw_edges(Text& out, const Instance& in, const Answered& answered, const int* steps,
                int count) {
    const int start = in.groups + 1;
    const auto step = [&](int g, int h) {
        for (int i = 0; i + 1 < count; ++i) {
            if ((steps[i] == g && steps[i + 1] == h) || (steps[i] == h && steps[i + 1] == g)) {
                return true;
            }
        }
        return false;
    };
    const auto line = [&out](bool on_route, bool fade) {
        close(out, on_route ? route_edge : fade ? faded : nullptr);
    };
    if (in.start == in.end) {
        out << "  start -- end [label=\"equal values\"";
        line(count == 0, false);
    }
    for (int g = 1; g <= in.groups; ++g) {
        const format::Elements& set = in.sets[g - 1];
        const bool fade = answered.distance(start, g) < 0;
        if (set.holds(format::element_of(in.start))) {
            out << "  start -- g" << g << " [label=\"" << format::element_of(in.start) << "\"";
            line(count > 0 && steps[0] == g && in.start != in.end, false);
        }
        if (set.holds(format::element_of(in.end))) {
            out << "  g" << g << " -- end [label=\"" << format::element_of(in.end) << "\"";
            line(count > 0 && steps[count - 1] == g && in.start != in.end, fade);
        }
        for (int h = g + 1; h <= in.groups; ++h) {
            if (set.overlaps(in.sets[h - 1])) {
                out << "  g" << g << " -- g" << h << " [label=\"";
                shared_label(out, set, in.sets[h - 1]);
                out << "\"";
                line(step(g, h), fade);
            }
        }
    }
}

// Writes the drawing of `in`.
void write_drawing(const Console& console, const Instance& in) {
    const Answered answered = answer(in);
    const int start = in.groups + 1;
    const int end = in.groups + 2;
    int steps[format::most_groups];
    const int count = route_of(answered, steps);
    bool on_route[format::most_groups + 3] = {};
    for (int i = 0; i < count; ++i) {
        on_route[steps[i]] = true;
    }
    const bool routed = answered.distance(start, end) >= 0;
    // Left to right, as a route reads; where edges are many, a spring's
    // layout with straight edges, which Graphviz lays out in a second
    // where the other would take minutes.
    int edges = 0;
    for (int g = 1; g <= in.groups; ++g) {
        for (int h = g + 1; h <= in.groups; ++h) {
            edges += in.sets[g - 1].overlaps(in.sets[h - 1]) ? 1 : 0;
        }
    }
    Text out(console, standard_output);
    out << "graph instance {\n  "
        << (edges > many_edges ? "layout=neato; splines=false; overlap=false;\n" : "rankdir=LR;\n")
        << "  node [shape=box, fontname=\"Helvetica\"];\n"
        << "  edge [fontname=\"Helvetica\", fontsize=10];\n";
    out << "  start [shape=ellipse, label=\"start\\n" << in.start << "\"";
    close(out, routed ? route_node : nullptr);
    out << "  end [shape=ellipse, label=\"end\\n" << in.end << "\"";
    close(out, routed ? route_node : nullptr);
    for (int g = 1; g <= in.groups; ++g) {
        const bool reached = answered.distance(start, g) >= 0;
        out << "  g" << g << " [label=\"group " << g << "\\n";
        members(out, in.sets[g - 1]);
        out << "\"";
        close(out, on_route[g] ? route_node : reached ? nullptr : faded);
    }
    draw_edges(out, in, answered, steps, count);
    out << "}\n";
}

} // namespace

int explain(const Console& console, const char* file, unsigned accepted) {
    return read_as_run(console, file, accepted, [&console](const Instance& in) {
        const int status = answer_line(console, in);
        if (status == 0) {
            Text out(console, standard_output);
            route(out, in, answer(in));
        }
        return status;
    });
}

int draw(const Console& console, const char* file, unsigned accepted) {
    return read_as_run(console, file, accepted, [&console](const Instance& in) {
        write_drawing(console, in);
        return 0;
    });
}

} // namespace grpdist
