// The problem setters' modes on the command line, a row each, and the
// options that they take: --check and --overview take each FILE in turn,
// --explain its one FILE in the place of standard input, --make its
// FEATUREs and --make-suite its DIR.
#include "setter-modes.h"

#include "feature-table.h"
#include "setters.h"
#include "streams.h"
#include "text.h"
#include "words.h"

#include <iterator>

namespace grpdist::setter_modes {

namespace {

// A setter's look at each FILE of `c`, or at standard input without one;
// `unopened` is told of a FILE that cannot be opened. With one instance
// the status is its own; with more, 0 where every one is clean, 1
// otherwise. A failed write ends it all.
template <typename Look, typename Unopened>
int each(const Command& c, Look look, Unopened unopened) {
    int status = 0;
    const int files = c.operand_count;
    const auto one = [&](const char* word) {
        if (const long failed = streams::take_input(word); failed != 0) {
            unopened();
            status = files > 1 ? 1 : static_cast<int>(failed);
            return;
        }
        const int looked = look(streams::console(), same(word, "-") ? "standard input" : word);
        if (looked != 0) {
            status = files > 1 ? 1 : looked;
        }
    };
    if (files == 0) {
        one("-");
    }
    for (int i = 0; i < files && failed_write() == 0; ++i) {
        one(c.operands[i]);
    }
    return status;
}

int check_files(const Command& c) {
    return each(
        c,
        [&c](const Console& console, const char* name) { return check(console, name, c.accepted); },
        [] {});
}

int overview_files(const Command& c) {
    // The summary's status, 0 or 1, with one FILE as with many.
    const int status = each(
        c,
        [&c](const Console& console, const char* name) {
            return overview(console, name, c.accepted);
        },
        overview_unopened);
    (void)overview_end(streams::writer());
    return status == 0 ? 0 : 1;
}

int explain_file(const Command& c) {
    const char* file = c.operand_count == 1 && !same(c.operands[0], "-") ? c.operands[0] : nullptr;
    if (file != nullptr) {
        if (const long failed = streams::take_input(file); failed != 0) {
            return static_cast<int>(failed);
        }
    }
    return explain(streams::console(), file, c.accepted);
}

int make_one(const Command& c) {
    return make(streams::writer(), c.features, c.seed);
}

int make_folder(const Command& c) {
    return make_suite(streams::writer(), c.operands[0], c.seed);
}

// --make's FEATUREs, which must hold together.
Refused read_features(Command& c) {
    for (int i = 0; i < c.operand_count; ++i) {
        const int f = feature_named(c.operands[i]);
        if (f < 0) {
            c.subject = c.operands[i];
            return Refused::unknown_feature;
        }
        c.features |= feature_bit(f);
    }
    c.clash = clashing(c.features);
    c.subject = c.typed;
    return c.clash != 0 ? Refused::clash : Refused::none;
}

// The kinds of --accept; a refusal names the first unknown one, which a
// comma ends.
Refused take_kinds(Command& c, const char* value) {
    if (*value == '\0') {
        return Refused::no_value;
    }
    const char* unknown = accept_kinds(value, c.accepted);
    if (unknown == nullptr) {
        return Refused::none;
    }
    c.detail = unknown;
    c.detail_size = 0;
    while (unknown[c.detail_size] != '\0' && unknown[c.detail_size] != ',') {
        ++c.detail_size;
    }
    return Refused::unknown_kind;
}

// A seed is decimal digits alone, of a count from 0 to 4294967295.
Refused take_seed(Command& c, const char* value) {
    std::uint64_t seed = 0;
    const char* digit = value;
    for (; *digit >= '0' && *digit <= '9'; ++digit) {
        seed = seed * 10 + static_cast<unsigned>(*digit - '0');
        if (seed > 0xFFFFFFFFU) {
            return Refused::bad_seed;
        }
    }
    c.seed = static_cast<std::uint32_t>(seed);
    return digit != value && *digit == '\0' ? Refused::none : Refused::bad_seed;
}

constexpr Mode mode_table[] = {
    {"--check", "[--accept KIND,...] [FILE...]",
     "report on standard error where the text and what grpdist reads of it differ, with "
     "status 1; nothing for a clean one",
     takes::files | takes::accept, nullptr, check_files},
    {"--overview", "[--accept KIND,...] [FILE...]",
     "a line for each instance, its answer and what it reaches, then the features reached, "
     "the bounds and what was left out",
     takes::files | takes::accept, nullptr, overview_files},
    {"--explain", "[--accept KIND,...] [FILE]",
     "after the answer, the route behind it, a group a line", takes::one_file | takes::accept,
     nullptr, explain_file},
    {"--make", "[--seed N] [FEATURE...]",
     "an instance that reaches every FEATURE named, as --overview names them, drawn from the "
     "seed N",
     takes::features | takes::seed, read_features, make_one},
    {"--make-suite", "DIR [--seed N]",
     "into DIR, an instance for each feature and a few random ones, each NAME.in with its "
     "answer in NAME.ans",
     takes::folder | takes::seed, nullptr, make_folder},
};

// The kinds of slip, for the usage.
const char* kind_name(int i) {
    return i >= 0 && i < static_cast<int>(kinds().size())
               ? kinds()[static_cast<std::size_t>(i)].name
               : nullptr;
}

constexpr Option option_table[] = {
    {"--accept", takes::accept, "a KIND of slip",
     "the kinds of slip that the instances mean, taken as clean:", kind_name, take_kinds},
    {"--seed", takes::seed, "a seed N",
     "what --make and --make-suite draw from, a count from 0 to 4294967295; 1 by default", nullptr,
     take_seed},
};

// ---- What they refuse

// Writes `count` names as "a, b and c", or with `last` before the last.
void write_names(Text& out, const char* const* names, int count, const char* last = " and ") {
    for (int i = 0; i < count; ++i) {
        out << (i == 0 ? "" : i + 1 == count ? last : ", ") << names[i];
    }
}

void list_modes(Text& out, const Command& /*c*/) {
    const char* names[std::size(mode_table)];
    int count = 0;
    for (const Mode& m : mode_table) {
        names[count++] = m.option;
    }
    write_names(out, names, count);
}

// The modes that take the option refused.
void list_takers(Text& out, const Command& c) {
    unsigned taken_by = 0;
    for (const Option& o : option_table) {
        taken_by |= named(c.subject, o.name) ? o.taken_by : 0U;
    }
    const char* names[std::size(mode_table)];
    int count = 0;
    for (const Mode& m : mode_table) {
        if ((m.takes & taken_by) != 0) {
            names[count++] = m.option;
        }
    }
    write_names(out, names, count, " or ");
}

void list_kinds(Text& out, const Command& /*c*/) {
    const char* names[16];
    int count = 0;
    for (const Kind& k : kinds()) {
        names[count++] = k.name;
    }
    write_names(out, names, count);
}

// The features of `only`.
void list_features(Text& out, Features only) {
    const char* names[64];
    int count = 0;
    for (std::size_t f = 0; f < features().size(); ++f) {
        if (has(only, static_cast<int>(f))) {
            names[count++] = features()[f].name;
        }
    }
    write_names(out, names, count);
}

constexpr Refusal refusal_table[] = {
    {Refused::two_modes, "not with @: one of * at a time", list_modes},
    {Refused::no_value, "@ is needed", nullptr},
    {Refused::unknown_kind, "no kind \"@\"; the kinds are *", list_kinds},
    {Refused::only_with, "only with *", list_takers},
    {Refused::unknown_feature, "no such feature; the features are *",
     [](Text& out, const Command& /*c*/) { list_features(out, ~Features{0}); }},
    {Refused::clash, "* cannot hold together",
     [](Text& out, const Command& c) { list_features(out, c.clash); }},
    {Refused::bad_seed, "\"@\" is no count from 0 to 4294967295", nullptr},
    {Refused::no_folder, "a DIR is needed", nullptr},
    {Refused::second_folder, "one DIR only", nullptr},
};

} // namespace

std::span<const Mode> modes() {
    return mode_table;
}

std::span<const Option> options() {
    return option_table;
}

std::span<const Refusal> refusals() {
    return refusal_table;
}

bool absent(const char* /*word*/) {
    return false;
}

} // namespace grpdist::setter_modes
