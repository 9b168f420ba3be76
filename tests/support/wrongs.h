// The task's known wrong solutions as the tests know them, kept apart from
// grpdist's: each answers an instance as its name says it goes wrong, for
// the tests to hold --overview and --make --fails against. The instance is
// read in plain decimal, every value kept whole.
#pragma once

#include <algorithm>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace wrong_model {

struct Instance {
    std::vector<std::vector<std::int64_t>> groups; // each group's values, as written
    std::int64_t start = 0;
    std::int64_t end = 0;
};

// Reads N, M, the groups and the ends; numbers missing at the end read as 0.
inline Instance read(const std::string& text) {
    std::istringstream words(text);
    const auto next = [&words] {
        std::int64_t v = 0;
        words >> v;
        return words.fail() ? 0 : v;
    };
    Instance in;
    (void)next();
    const std::int64_t m = next();
    for (std::int64_t g = 0; g < m; ++g) {
        std::vector<std::int64_t> values;
        for (std::int64_t k = next(); k > 0; --k) {
            values.push_back(next());
        }
        in.groups.push_back(values);
    }
    in.start = next();
    in.end = next();
    return in;
}

inline std::int64_t element(std::int64_t v) {
    return ((v % 256) + 256) % 256;
}

// The shortest route by a breadth-first search, as the task defines the
// answer: `key` makes the value a group is matched by (its element, or the
// value whole), `starts` and `ends` say which groups may begin and end a
// route, `joined` whether the two ends meet at once, and `lost` a group
// taken as empty (from 1), or 0.
template <typename Key, typename Starts, typename Ends>
int shortest(const Instance& in, Key key, Starts starts, Ends ends, bool joined, int lost = 0) {
    const int m = static_cast<int>(in.groups.size());
    std::vector<std::set<std::int64_t>> sets(static_cast<std::size_t>(m));
    for (int g = 0; g < m; ++g) {
        if (g + 1 != lost) {
            for (const std::int64_t v : in.groups[static_cast<std::size_t>(g)]) {
                sets[static_cast<std::size_t>(g)].insert(key(v));
            }
        }
    }
    const auto meet = [&](int x, int y) {
        for (const std::int64_t v : sets[static_cast<std::size_t>(x)]) {
            if (sets[static_cast<std::size_t>(y)].contains(v)) {
                return true;
            }
        }
        return false;
    };
    std::vector<int> distance(static_cast<std::size_t>(m), -1);
    std::vector<int> queue;
    for (int g = 0; g < m; ++g) {
        if (sets[static_cast<std::size_t>(g)].contains(key(in.start)) && starts(g + 1)) {
            distance[static_cast<std::size_t>(g)] = 1;
            queue.push_back(g);
        }
    }
    int best = joined ? 1 : -1;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const int x = queue[head];
        const int dx = distance[static_cast<std::size_t>(x)];
        if (sets[static_cast<std::size_t>(x)].contains(key(in.end)) && ends(x + 1) &&
            (best < 0 || dx + 1 < best)) {
            best = dx + 1;
        }
        for (int y = 0; y < m; ++y) {
            if (distance[static_cast<std::size_t>(y)] < 0 && meet(x, y)) {
                distance[static_cast<std::size_t>(y)] = dx + 1;
                queue.push_back(y);
            }
        }
    }
    if (best < 0) {
        return -1;
    }
    return in.start == in.end ? 0 : best - 2;
}

inline int right(const Instance& in) {
    const auto any = [](int) { return true; };
    return shortest(in, element, any, any, in.start == in.end);
}

// The first group that holds the element of `value`, from 1, or 0.
inline int first_holding(const Instance& in, std::int64_t value) {
    for (std::size_t g = 0; g < in.groups.size(); ++g) {
        for (const std::int64_t v : in.groups[g]) {
            if (element(v) == element(value)) {
                return static_cast<int>(g) + 1;
            }
        }
    }
    return 0;
}

inline bool holds(const Instance& in, int g, std::int64_t value) {
    return std::ranges::any_of(in.groups[static_cast<std::size_t>(g - 1)],
                               [value](std::int64_t v) { return element(v) == element(value); });
}

// A search in depth from the groups of the start in turn, neighbours in
// turn, each group once: the moves of the first route it finds.
inline int depth_first(const Instance& in) {
    if (in.start == in.end) {
        return 0;
    }
    const int m = static_cast<int>(in.groups.size());
    std::vector<bool> seen(static_cast<std::size_t>(m) + 1, false);
    const auto meet = [&in](int x, int y) {
        return std::ranges::any_of(in.groups[static_cast<std::size_t>(x - 1)],
                                   [&in, y](std::int64_t v) { return holds(in, y, v); });
    };
    const auto search = [&](const auto& self, int g, int depth) -> int {
        seen[static_cast<std::size_t>(g)] = true;
        if (holds(in, g, in.end)) {
            return depth - 1;
        }
        for (int h = 1; h <= m; ++h) {
            if (!seen[static_cast<std::size_t>(h)] && meet(g, h)) {
                const int moves = self(self, h, depth + 1);
                if (moves >= 0) {
                    return moves;
                }
            }
        }
        return -1;
    };
    for (int g = 1; g <= m; ++g) {
        if (!seen[static_cast<std::size_t>(g)] && holds(in, g, in.start)) {
            const int moves = search(search, g, 1);
            if (moves >= 0) {
                return moves;
            }
        }
    }
    return -1;
}

// The names, in the order that --overview tells them.
inline const std::vector<std::string>& names() {
    static const std::vector<std::string> all = {
        "joined-ends",     "values-unwrapped", "first-start-group",
        "first-end-group", "groups-counted",   "equal-needs-group",
        "no-route-zero",   "last-group-lost",  "depth-first"};
    return all;
}

// What the wrong solution `name` answers to `in`.
inline int answer(const std::string& name, const Instance& in) {
    const auto any = [](int) { return true; };
    const int moves = right(in);
    const bool equal = in.start == in.end;
    if (name == "joined-ends") {
        return shortest(in, element, any, any, equal || element(in.start) == element(in.end));
    }
    if (name == "values-unwrapped") {
        return shortest(
            in, [](std::int64_t v) { return v; }, any, any, equal);
    }
    if (name == "first-start-group") {
        const int first = first_holding(in, in.start);
        return shortest(
            in, element, [first](int g) { return g == first; }, any, equal);
    }
    if (name == "first-end-group") {
        const int first = first_holding(in, in.end);
        return shortest(
            in, element, any, [first](int g) { return g == first; }, equal);
    }
    if (name == "groups-counted") {
        return !equal && moves >= 0 ? moves + 1 : moves;
    }
    if (name == "equal-needs-group") {
        return equal ? (first_holding(in, in.start) > 0 ? 0 : -1) : moves;
    }
    if (name == "no-route-zero") {
        return moves == -1 ? 0 : moves;
    }
    if (name == "last-group-lost") {
        return shortest(in, element, any, any, equal, 100);
    }
    return depth_first(in);
}

} // namespace wrong_model
