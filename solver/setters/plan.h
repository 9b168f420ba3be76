// What a setter asks of an instance that --make draws, and the one judge
// of what of it can hold together: for each shape of answer, what it
// takes. The command line refuses what no shape holds, naming a smallest
// set of what was asked that clashes, and make.cpp draws within what a
// shape takes.
#pragma once

#include "feature-table.h"

#include <cstdint>

namespace grpdist {

// A set of counts from -1 to 100, group counts and answers among them.
class Counts {
  public:
    static Counts range(Bounds b);
    [[nodiscard]] bool has(int v) const {
        return v >= -1 && v <= 100 && (bits_[index(v)] >> offset(v) & 1U) != 0;
    }
    void add(int v) {
        if (v >= -1 && v <= 100) {
            bits_[index(v)] |= std::uint64_t{1} << offset(v);
        }
    }
    void keep(Bounds b);   // only those in `b`
    void remove(Bounds b); // none of those in `b`
    [[nodiscard]] bool empty() const { return (bits_[0] | bits_[1]) == 0; }
    [[nodiscard]] int least() const;
    [[nodiscard]] int most() const;
    // How many from `from` on; and the `n`th of them, from 0.
    [[nodiscard]] int count_from(int from) const;
    [[nodiscard]] int nth_from(int from, int n) const;

  private:
    static unsigned index(int v) { return static_cast<unsigned>(v + 1) / 64U; }
    static unsigned offset(int v) { return static_cast<unsigned>(v + 1) % 64U; }
    std::uint64_t bits_[2] = {};
};

// The targets that a setter gives, each a bit: what a clash names
// beside the features.
namespace target {
constexpr unsigned groups = 1U << 0U;
constexpr unsigned sizes = 1U << 1U;
constexpr unsigned answer = 1U << 2U;
} // namespace target

// Everything asked of an instance: the features that it reaches and
// those that it does not, and the targets given (`given`, a bit of
// target:: each), and the wrong solutions that it fails. A random
// instance of a suite may ask every group of
// 256 members drawn at random, `dense`.
struct Ask {
    Features wanted = 0;
    Features unwanted = 0;
    Wrongs fails = 0; // the wrong solutions that it is to fail
    unsigned given = 0;
    Bounds groups = {0, format::most_groups};
    Bounds sizes = {0, 256};
    Bounds answer = {-1, format::most_groups - 1};
    bool dense = false;
};

// What an ask needs of a draft, its rows and targets folded into one.
struct Plan {
    Ask ask;
    Shapes shapes = every_shape;
    Counts groups;  // the group counts that it allows
    Counts answers; // and the answers
    Bounds start_held = any_count;
    Bounds end_held = any_count;
    Bounds sizes = {0, 256}; // every group's k
    unsigned needs = 0;      // of need::
    unsigned avoids = 0;     // and what it must not hold
    unsigned kinds = 0;      // the slips that the features are readings of

    [[nodiscard]] bool needs_all(unsigned n) const { return (needs & n) == n; }
    [[nodiscard]] bool avoids_any(unsigned n) const { return (avoids & n) != 0; }
    // The groups that the features ask of their own.
    [[nodiscard]] int own() const;
};
Plan plan(const Ask& ask);

// What a shape of answer takes where `p` asks it: whether it can hold
// it at all, the answers it can give, how many groups hold each end, and
// how many groups its roles, the groups of their own and a group with a
// member take at the least, with the answer `answer` (for a chain, its
// length is the answer and 1).
struct Shaped {
    Counts answers;
    Bounds start_held = any_count;
    Bounds end_held = any_count;
    bool holds = false;
    bool holder = false; // a group that holds a member for the features
};
Shaped shaped(const Plan& p, Shape shape);
int least_groups(const Plan& p, Shape shape, const Shaped& s, int answer);

// Where a chain of `length` groups takes its tie: a second group beside
// its first (which holds the start too), beside its last, or beside one
// between them; nowhere where the held counts leave no room for one.
enum class TieAt { nowhere, first, last, between };
TieAt tie_place(const Shaped& s, int length);

// How many groups that hold one end alone a shape needs where `needed`
// hold it beside the route: one at the least where the plan asks `first`
// of them (need::first_start or need::first_end).
int lone(const Plan& p, unsigned first, int needed);

// Whether the shape can give the answer `answer` with a group count that
// `p` allows.
bool gives(const Plan& p, Shape shape, const Shaped& s, int answer);

// Whether some shape holds what `p` asks.
bool holds(const Plan& p);

// Where what `ask` asks cannot hold together, a smallest part of it that
// clashes; nothing where it holds.
struct Clash {
    Features wanted = 0;
    Features unwanted = 0;
    Wrongs fails = 0;
    unsigned given = 0;
    [[nodiscard]] bool any() const {
        return wanted != 0 || unwanted != 0 || fails != 0 || given != 0;
    }
};
Clash clashing(const Ask& ask);

} // namespace grpdist
