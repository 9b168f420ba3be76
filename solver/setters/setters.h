// What problem setters run beside the answer: `grpdist --check`, which
// says where an instance's text and what grpdist reads of it part ways,
// `grpdist --overview`, which tells what a suite's instances reach,
// `grpdist --explain`, which shows the route behind an answer, and
// `grpdist --make` and `--make-suite`, which draw instances that reach
// what a setter names. check.cpp reads an instance for all of them, by the
// walk that a run takes (format.h); the others build on what it finds and
// on the table of features (feature-table.h).
//
// Each returns the exit status of what it found. A write that fails is
// the program's to turn into its status (failed_write()); after one, a
// tool writes nothing more.
#pragma once

#include "grpdist.h"

#include <cstdint>

namespace grpdist {

// The kinds of slip that a setter may mean, each a bit: an instance that
// probes a reading on purpose names it with --accept, and an accepted
// slip is neither reported nor counted. A malformed number and a group
// count out of range are run-time errors, not slips, and a read that fails
// is neither: none of them can be accepted.
namespace slip {
constexpr unsigned wrapped_value = 1U << 0U;   // a value outside 0 to 255
constexpr unsigned negative_size = 1U << 1U;   // a group size below 0
constexpr unsigned missing_numbers = 1U << 2U; // the input over before the end value
constexpr unsigned long_token = 1U << 3U;      // a token split after 32 bytes
constexpr unsigned control_byte = 1U << 4U;    // a control byte between numbers
constexpr unsigned text_after_end = 1U << 5U;  // text after the end value
// What --check --strict adds: a file's departures from the layout that
// the format is written in, from plain decimal, and from the bounds.
constexpr unsigned layout = 1U << 6U;
constexpr unsigned number_form = 1U << 7U;
constexpr unsigned bounds = 1U << 8U;
constexpr unsigned strict = layout | number_form | bounds;
constexpr unsigned all = (1U << 9U) - 1;
} // namespace slip

// How an instance is looked at: the kinds of slip taken as meant, and
// whether its layout, its number forms and its bounds are held to as
// well (--strict).
struct Rules {
    unsigned accepted = 0;
    bool strict = false;
};

// --check: reads the instance on `console`, named `name` in the reports,
// and reports on standard error every place where what grpdist reads
// differs from what the text says, but the slips of the kinds that `rules`
// accepts: 0 for a clean instance, 1 otherwise, or the system's error code
// where a read failed.
int check(const Console& console, const char* name, Rules rules);

// How far an inspection reads: on after the end value, as --check does, or
// no further than a run, which leaves a shared input where a run leaves
// it.
enum class Reach { on, as_run };

// What a check of the instance on `console` found, without a word of it
// written: what --overview and --explain need of it.
struct Findings {
    // The slips that --check would report, the accepted ones left out; a
    // run-time error is not one.
    std::int64_t slips = 0;
    unsigned kinds = 0;                     // the kinds of the slips, accepted ones too
    bool stopped = false;                   // whether the check stopped at its limit
    std::int32_t error = 0;                 // 106 or 201 where a run ends with it, or 0
    format::Stop stop = format::Stop::none; // where the walk stopped
    long failure = 0;                       // the system's code where a read failed, or 0
    std::int32_t groups = 0;                // M, as read
    std::int64_t values = 0;                // the element values that the text gives
    // The least and the greatest group size that the text gives, where it
    // gives one.
    bool sized = false;
    std::int32_t least_size = 0;
    std::int32_t most_size = 0;
    // The readings that the text reaches, accepted or not: the features of
    // --overview that a check sees.
    bool empty_group = false;
    bool repeated_element = false; // an element twice in one group
    bool hex_number = false;
    bool negative_size = false;
    bool eof_mark = false; // a byte 26 that ends the input
    bool missing_numbers = false;
    bool long_token = false;
    bool control_byte = false;
    bool text_after_end = false;
    bool wrapped_value = false;
    Instance instance; // as a run reads it

    // What a reading that keeps values whole sees of the groups: the
    // elements of each group's values from 0 to 255 (and the 0s read after
    // the input ends); for each group, the groups that share a value
    // outside them with it; and the groups that hold the start and the end
    // value as it stands. A set of groups holds group g as element g - 1.
    // `wide_lost` where the values outside 0 to 255 were more than the
    // check keeps (more than a bounded instance has). Every default is
    // zero, so that the findings that the tools keep in static storage
    // take no room in the program's file nor a page before they are used.
    format::Elements plain[format::most_groups] = {};
    format::Elements wide_meets[format::most_groups] = {};
    format::Elements start_whole = {};
    format::Elements end_whole = {};
    bool wide_lost = false;

    // Whether the instance counts as clean: read whole, with no run-time
    // error and no slip but accepted ones, which never stop the check.
    [[nodiscard]] bool clean() const {
        return failure == 0 && error == 0 && slips == 0 && !stopped;
    }
};
void inspect(const Console& console, Findings& found, Reach reach, Rules rules);

// Whether the check reads the plain members of an instance, one to three
// digits after spaces, at once (the default), or every number through the
// tokenizer alone: for the tests, which hold the one against the other.
void read_members_at_once(bool at_once);

// How many shortest routes lead from the start to the end in what
// `answered` computed, 2 standing for two or more.
int shortest_routes(const Answered& answered);

// A set of features of the feature table (feature-table.h), a bit each.
using Features = std::uint64_t;

// What --make is asked (plan.h).
struct Ask;

// --make: writes on `console` an instance drawn from `seed` that reaches
// what `ask` asks, which holds together, as --overview tells it: clean
// under --check --strict, but for the slips of the readings that it
// names. The exit status, 0; or 1, said on standard error, where no
// draft within the bound reached it all.
int make(const Console& console, const Ask& ask, std::uint64_t seed);

// How many drafts --make draws for `ask` from `seed` before one reaches
// it all, or 0 where none does within its bound. A draft is built to
// reach what it is asked, so that one is the rule: more tell of asks that
// only some drafts can reach together.
int drafts(const Ask& ask, std::uint64_t seed);

// --make-suite: writes into the folder `dir`, made where it is missing, a
// suite as judges' problem packages lay one out: a few small instances
// in sample/, and in secret/ an instance for each feature that a fair
// instance reaches, one for each wrong solution that a fair instance can
// fail and a few random ones of growing size; with `readings`, a probe of
// each of the reader's readings in secret/readings/, and one for each
// other wrong solution. Each NAME.in has beside it NAME.ans, what a run
// prints for it, and NAME.desc, what it is for. A file that cannot be
// written is named on standard error, and the others are written: the
// exit status, 0 or 1.
int make_suite(const Console& console, const char* dir, std::uint64_t seed, bool readings);

// The kinds of slip that the record beside the FILE `file` says it
// means: its NAME.desc, for a NAME.in, in a line "accept: KIND,...". 0
// where there is no record; where it names a kind that is no kind, that
// is said on standard error, and nothing is taken as meant.
unsigned intent(const Console& console, const char* file);

// --overview: the line of the instance on `console`, named `name` in it,
// the slips of the kinds `accepted` taken as meant, and its exit status, 0
// for a clean instance and 1 otherwise (an input that cannot be read is
// named on standard error, and has no line); overview_unopened() counts a
// FILE that could not be opened. After the last instance,
// overview_end() writes the features that the clean ones reach, the
// bounds they span and what was left out.
int overview(const Console& console, const char* name, Rules rules);
void overview_unopened();
int overview_end(const Console& console);

// --draw: reads the instance on `console` as --explain does, and writes
// it as an undirected graph in Graphviz's DOT language: a node for each
// group, with its members, and for the start and the end; an edge where
// two share an element, labelled with what they share; the route that
// --explain gives drawn apart, and the groups that no route reaches
// faded. The exit status, a run's; a run-time error writes the run's
// error line in place of the graph.
int draw(const Console& console, const char* file, unsigned accepted);

// --explain: writes on `console` what a run writes and, after its answer,
// the route behind it: the exit status, a run's. Where the instance has
// slips that a run reads, but those `accepted`, it says so on standard
// error, and how --check shows them for `file` (nullptr for standard
// input).
int explain(const Console& console, const char* file, unsigned accepted);

} // namespace grpdist
