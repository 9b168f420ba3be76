// The kinds of slip that --accept names and the features of an instance
// that --overview tells and --make reaches, each a row of a table that
// every tool reads: a new feature is a row here, its test on what an
// instance is found to be, and what a draft must hold for it.
#pragma once

#include "setters.h"

#include <cstddef>
#include <cstdint>

namespace grpdist {

class Text;

// The rows of a table, as the tools walk and index them. A span would do,
// but a build that checks its bounds (_GLIBCXX_ASSERTIONS) would then call
// into the C++ library, which grpdist never loads; these check their own.
template <typename Row> class Rows {
  public:
    template <std::size_t n>
    constexpr explicit Rows(const Row (&rows)[n]) : rows_(rows), size_(n) {}
    [[nodiscard]] const Row* begin() const { return rows_; }
    [[nodiscard]] const Row* end() const { return rows_ + size_; }
    [[nodiscard]] std::size_t size() const { return size_; }
    const Row& operator[](std::size_t i) const {
        if (i >= size_) {
            __builtin_trap();
        }
        return rows_[i];
    }

  private:
    const Row* rows_;
    std::size_t size_;
};

// ---- The kinds of slip

struct Kind {
    const char* name;
    unsigned bits;
};

// Every kind, and last "all" of them.
Rows<Kind> kinds();

// The kinds named in `list`, "KIND[,KIND...]", added to `accepted`:
// nullptr, or where one is unknown, that one, which a comma or the end
// ends.
const char* accept_kinds(const char* list, unsigned& accepted);

// Writes `accepted` as a list that --accept takes: "all", or the kinds by
// name, with commas.
void write_kinds(Text& out, unsigned accepted);

// ---- What an instance is found to be

// An instance read and answered, and what the features' tests look at.
struct Judged {
    const Findings& found;
    const Answered& answered;
    int start_held = 0; // how many groups hold the start element
    int end_held = 0;   // and the end element
    int routes = 0;     // how many shortest routes, 2 standing for more
    bool any_full = false;
    bool every_full = false; // 100 groups, and each full
    bool holds_0 = false;    // a group holds element 0
    bool holds_255 = false;
};
Judged judge(const Findings& found, const Answered& answered);

// ---- How a draft of --make is built

// The shapes of an answer that a draft takes: equal start and end values,
// a group that holds both ends, a chain of groups from one to the other,
// and ends that no route joins. A set of them is a bit each.
enum class Shape { equal, both, chain, apart };
constexpr int shape_count = 4;
using Shapes = unsigned;
constexpr Shapes shape_bit(Shape s) {
    return 1U << static_cast<unsigned>(s);
}
constexpr Shapes every_shape = (1U << shape_count) - 1;

// A range of counts, both ends in it; empty where the least is above the
// most.
struct Bounds {
    int least;
    int most;
};
constexpr Bounds any_count{0, format::most_groups};
constexpr Bounds no_count{1, 0};

// What else a draft must hold for a feature, a bit each; the same bits
// say what a draft avoids for a feature left out.
namespace need {
constexpr unsigned tie = 1U << 0U;          // a second shortest route
constexpr unsigned whole_route = 1U << 1U;  // the route takes every group
constexpr unsigned every_full = 1U << 2U;   // every group holds every element
constexpr unsigned repeat = 1U << 3U;       // a member written twice
constexpr unsigned element_0 = 1U << 4U;    // a group holding element 0
constexpr unsigned element_255 = 1U << 5U;  // and element 255
constexpr unsigned one_element = 1U << 6U;  // start and end values of one element
constexpr unsigned wrapped = 1U << 7U;      // a value outside 0 to 255
constexpr unsigned end_missing = 1U << 8U;  // the text ends before the end value
constexpr unsigned hex_count = 1U << 9U;    // the count N in hexadecimal
constexpr unsigned long_count = 1U << 10U;  // the count N a token of 32 bytes
constexpr unsigned control = 1U << 11U;     // a control byte between numbers
constexpr unsigned eof_mark = 1U << 12U;    // the text ended by a byte 26
constexpr unsigned words_after = 1U << 13U; // text after the end value
constexpr unsigned full_group = 1U << 14U;  // a group of its own of every element
constexpr unsigned empty_group = 1U << 15U; // one of size 0
constexpr unsigned negative = 1U << 16U;    // one of a size below 0
constexpr unsigned ends_apart = 1U << 17U;  // both ends held, and no route
// What the rows of wrong solutions ask of a draft that fails them.
constexpr unsigned first_start = 1U << 18U; // a group holding the start alone, before the others
constexpr unsigned first_end = 1U << 19U;   // one holding the end alone, before the others
constexpr unsigned last_route = 1U << 20U;  // a group of the route is the last group
} // namespace need

// What leaving a feature out takes from a draft: the group counts, held
// counts, answers and shapes that would reach it, and the constructions
// that it avoids.
struct Without {
    Bounds groups = no_count;
    Bounds start_held = no_count;
    Bounds end_held = no_count;
    Bounds answer = no_count;
    Shapes shapes = 0;
    unsigned avoids = 0;
};

// ---- The features

// A feature's row: what it allows and needs where it is asked, what it
// takes from a draft where it is left out, and its test on an instance
// found and answered.
struct Feature {
    const char* name = nullptr;
    const Kind* kind = nullptr;    // the slip that it is a reading of
    Shapes shapes = every_shape;   // the shapes of answer that it allows
    Bounds groups = any_count;     // its bounds on M
    Bounds start_held = any_count; // on how many groups hold the start element
    Bounds end_held = any_count;   // and the end element
    Bounds answer{-1, format::most_groups - 1};
    unsigned needs = 0; // what else a draft must hold
    Without without{};
    bool (*reached)(const Judged& judged) = nullptr;
};

// Every feature, in the order that --overview tells them.
Rows<Feature> features();

// A set of features, a bit each: feature f (its place in features()) is
// bit f.
using Features = std::uint64_t;
constexpr Features feature_bit(int f) {
    return Features{1} << static_cast<unsigned>(f);
}
inline bool has(Features set, int f) {
    return (set & feature_bit(f)) != 0;
}

// The feature named `name`, or -1.
int feature_named(const char* name);

// ---- The wrong solutions

// The task's known wrong solutions, which --overview judges a suite by and
// --make --fails makes an instance fail. Each reads an instance as grpdist
// reads it and goes wrong only as its name says: its answer. Its row says,
// as a feature's does, what a draft must hold for its answer to differ
// from the right one; a `kind`, where no fair instance can.
struct Wrong {
    const char* name = nullptr;
    const Kind* kind = nullptr;
    Shapes shapes = every_shape;
    Bounds groups = any_count;
    Bounds start_held = any_count;
    Bounds end_held = any_count;
    unsigned needs = 0;
    unsigned avoids = 0;
    std::int32_t (*answer)(const Judged& judged) = nullptr;
};

// Every wrong solution, in the order that --overview tells them.
Rows<Wrong> wrongs();

// A set of them, a bit each in that order; the one named `name`, or -1;
// and those among `among` whose answer to `judged` is not the right one,
// with each one's answer put in its place of `answers`, where given.
using Wrongs = std::uint32_t;
int wrong_named(const char* name);
Wrongs failed(const Judged& judged, Wrongs among = ~Wrongs{0}, std::int32_t* answers = nullptr);

// The features that `judged` reaches.
Features reached(const Judged& judged);

// Where the features of `wanted` cannot hold together, a smallest set of
// them that clashes; 0 where they hold together.
Features clashing(Features wanted);

} // namespace grpdist
