// The problem setters' modes on the command line, a row each, and the
// options that they take: --check and --overview take each FILE in turn,
// --explain its one FILE in the place of standard input, --make its
// FEATUREs and targets, and --make-suite its DIR.
#include "setter-modes.h"

#include "feature-table.h"
#include "plan.h"
#include "setters.h"
#include "streams.h"
#include "text.h"
#include "words.h"

#include <initializer_list>
#include <iterator>

namespace grpdist::setter_modes {

namespace {

// ---- The modes

// A setter's look at each FILE of `c`, or at standard input without one,
// the slips that its record says it means taken as meant too (intent());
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
        const bool input = same(word, "-");
        const Rules rules{c.accepted | (input ? 0U : intent(streams::writer(), word)), c.strict};
        const int looked = look(streams::console(), input ? "standard input" : word, rules);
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
    return each(c, check, [] {});
}

int overview_files(const Command& c) {
    // The summary's status, 0 or 1, with one FILE as with many.
    const int status = each(c, overview, overview_unopened);
    (void)overview_end(streams::writer());
    return status == 0 ? 0 : 1;
}

// --explain and --draw: their one FILE in the place of standard input,
// and what its record says it means beside what --accept names.
int as_run(const Command& c, int (*look)(const Console&, const char*, unsigned)) {
    const char* file = c.operand_count == 1 && !same(c.operands[0], "-") ? c.operands[0] : nullptr;
    if (file != nullptr) {
        if (const long failed = streams::take_input(file); failed != 0) {
            return static_cast<int>(failed);
        }
    }
    const unsigned meant = file != nullptr ? intent(streams::writer(), file) : 0U;
    return look(streams::console(), file, c.accepted | meant);
}

int explain_file(const Command& c) {
    return as_run(c, explain);
}

int draw_file(const Command& c) {
    return as_run(c, draw);
}

// What --make is asked, as the command line gives it.
Ask ask_of(const Command& c) {
    Ask a;
    a.wanted = c.features;
    a.unwanted = c.without;
    a.fails = c.fails;
    a.given = c.given;
    Bounds* bounds[] = {&a.groups, &a.sizes, &a.answer};
    for (int t = 0; t < 3; ++t) {
        if ((c.given >> static_cast<unsigned>(t) & 1U) != 0) {
            *bounds[t] = {static_cast<int>(c.ranges[t][0]), static_cast<int>(c.ranges[t][1])};
        }
    }
    return a;
}

// The seed of --make and --make-suite: 1 where none is given.
std::uint64_t seed_of(const Command& c) {
    return c.seeded ? c.seed : 1;
}

int make_one(const Command& c) {
    return make(streams::no_input(), ask_of(c), seed_of(c));
}

int make_folder(const Command& c) {
    return make_suite(streams::no_input(), c.operands[0], seed_of(c), c.readings);
}

// --make's FEATUREs, and what it is asked with them, which must hold
// together; a size below 0 is negative-size's alone.
Refused read_features(Command& c) {
    for (int i = 0; i < c.operand_count; ++i) {
        const int f = feature_named(c.operands[i]);
        if (f < 0) {
            c.subject = c.operands[i];
            return Refused::unknown_feature;
        }
        c.features |= feature_bit(f);
    }
    if ((c.given & target::sizes) != 0 && c.ranges[1][0] < 0 &&
        !has(c.features, feature_named("negative-size"))) {
        c.subject = "--group-size";
        c.detail = c.typed_targets[1];
        return Refused::bad_sizes;
    }
    const Clash clash = clashing(ask_of(c));
    c.clash = clash.wanted;
    c.clash_without = clash.unwanted;
    c.clash_fails = clash.fails;
    c.clash_given = clash.given;
    c.subject = c.typed;
    return clash.any() ? Refused::clash : Refused::none;
}

// ---- The options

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
    c.detail_end = unknown;
    while (*c.detail_end != '\0' && *c.detail_end != ',') {
        ++c.detail_end;
    }
    return Refused::unknown_kind;
}

// A seed is decimal digits alone, of a count from 0 to 2 to the 64th
// less 1.
Refused take_seed(Command& c, const char* value) {
    std::uint64_t seed = 0;
    const char* digit = value;
    for (; *digit >= '0' && *digit <= '9'; ++digit) {
        const auto next = static_cast<unsigned>(*digit - '0');
        if (seed > (~std::uint64_t{0} - next) / 10) {
            return Refused::bad_seed;
        }
        seed = seed * 10 + next;
    }
    c.seed = seed;
    c.seeded = true;
    return digit != value && *digit == '\0' ? Refused::none : Refused::bad_seed;
}

// A decimal number with a minus sign where it is below 0, of at most
// ten digits: where it ends, or nullptr where there is none.
const char* number_at(const char* text, std::int64_t& value) {
    const bool minus = *text == '-';
    const char* digit = minus ? text + 1 : text;
    std::int64_t n = 0;
    int digits = 0;
    for (; *digit >= '0' && *digit <= '9' && digits < 11; ++digit, ++digits) {
        n = n * 10 + (*digit - '0');
    }
    value = minus ? -n : n;
    return digits == 0 || digits > 10 ? nullptr : digit;
}

// The target `t` of --make from `value`, "A" or "A-B", within `least` and
// `most`.
Refused take_target(Command& c, const char* value, unsigned t, std::int64_t least,
                    std::int64_t most, Refused bad) {
    std::int64_t(&range)[2] = c.ranges[t];
    const char* end = number_at(value, range[0]);
    range[1] = range[0];
    if (end != nullptr && *end == '-') {
        end = number_at(end + 1, range[1]);
    }
    if (end == nullptr || *end != '\0' || range[0] > range[1] || range[0] < least ||
        range[1] > most) {
        return bad;
    }
    c.given |= 1U << t;
    c.typed_targets[t] = value;
    return Refused::none;
}

Refused take_groups(Command& c, const char* value) {
    return take_target(c, value, 0, 0, format::most_groups, Refused::bad_groups);
}

Refused take_sizes(Command& c, const char* value) {
    return take_target(c, value, 1, -2147483648LL, 256, Refused::bad_sizes);
}

Refused take_answer(Command& c, const char* value) {
    return take_target(c, value, 2, -1, format::most_groups - 1, Refused::bad_answer);
}

// Each name of `value`, "NAME[,NAME...]", added to `set` by what `named`
// finds of it; a refusal names the first unknown one.
template <typename Set, typename Named>
Refused take_names(Command& c, const char* value, Set& set, Named named, Refused unknown) {
    static char name[64];
    for (const char* at = value;;) {
        std::size_t size = 0;
        while (at[size] != '\0' && at[size] != ',' && size + 1 < sizeof name) {
            name[size] = at[size];
            ++size;
        }
        name[size] = '\0';
        const int i = named(name);
        if (i < 0 || (at[size] != ',' && at[size] != '\0')) {
            c.subject = name;
            return unknown;
        }
        set |= Set{1} << static_cast<unsigned>(i);
        if (at[size] == '\0') {
            return Refused::none;
        }
        at += size + 1;
    }
}

// The features of --without, and the wrong solutions of --fails.
Refused take_without(Command& c, const char* value) {
    return take_names(c, value, c.without, feature_named, Refused::unknown_feature);
}

Refused take_fails(Command& c, const char* value) {
    return take_names(c, value, c.fails, wrong_named, Refused::unknown_wrong);
}

Refused take_strict(Command& c, const char* /*value*/) {
    c.strict = true;
    return Refused::none;
}

Refused take_readings(Command& c, const char* /*value*/) {
    c.readings = true;
    return Refused::none;
}

// The wrong solutions, for the usage.
const char* wrong_name(int i) {
    return i >= 0 && i < static_cast<int>(wrongs().size())
               ? wrongs()[static_cast<std::size_t>(i)].name
               : nullptr;
}

// The kinds of slip, for the usage.
const char* kind_name(int i) {
    return i >= 0 && i < static_cast<int>(kinds().size())
               ? kinds()[static_cast<std::size_t>(i)].name
               : nullptr;
}

constexpr Mode mode_table[] = {
    {"--check", "[--accept KIND,...] [--strict] [FILE...]",
     "report on standard error where the text and what grpdist reads of it differ, with "
     "status 1; nothing for a clean one",
     takes::files | takes::accept | takes::strict, nullptr, check_files},
    {"--overview", "[--accept KIND,...] [--strict] [FILE...]",
     "a line for each instance, its answer and what it reaches, then the features reached, "
     "the bounds and what was left out",
     takes::files | takes::accept | takes::strict, nullptr, overview_files},
    {"--explain", "[--accept KIND,...] [FILE]",
     "after the answer, the route behind it, a group a line", takes::one_file | takes::accept,
     nullptr, explain_file},
    {"--draw", "[--accept KIND,...] [FILE]",
     "the instance as a graph in Graphviz's DOT language, the route drawn apart",
     takes::one_file | takes::accept, nullptr, draw_file},
    {"--make",
     "[--seed N] [--groups A[-B]] [--group-size A[-B]]\n"
     "                      [--answer A[-B]] [--without FEATURE,...]\n"
     "                      [--fails WRONG,...] [FEATURE...]",
     "an instance that reaches every FEATURE named, as --overview names them, and none "
     "left out, with the group count, every group's size and the answer in the ranges "
     "given, drawn from the seed N",
     takes::features | takes::seed | takes::targets, read_features, make_one},
    {"--make-suite", "DIR [--seed N] [--readings]",
     "into DIR, small instances in sample/, and in secret/ an instance for each feature "
     "and each wrong solution and a few random ones, each NAME.in with its answer in "
     "NAME.ans and what it is for in NAME.desc; with --readings, probes of the reader's "
     "readings in secret/readings/",
     takes::folder | takes::seed | takes::readings, nullptr, make_folder},
};

constexpr Option option_table[] = {
    {"--accept", takes::accept, "a KIND of slip",
     "the kinds of slip that the instances mean, taken as clean:", kind_name, take_kinds},
    {"--strict", takes::strict, nullptr,
     "also the layout, plain decimal and the bounds of the format, as a contest's "
     "validator holds them",
     nullptr, take_strict},
    {"--seed", takes::seed, "a seed N",
     "what --make and --make-suite draw from, a count from 0 to 18446744073709551615; 1 "
     "by default",
     nullptr, take_seed},
    {"--groups", takes::targets, "a count of groups", "the group count M, 0 to 100", nullptr,
     take_groups},
    {"--group-size", takes::targets, "a size", "every group's size k, 0 to 256", nullptr,
     take_sizes},
    {"--answer", takes::targets, "an answer", "the answer, -1 to 99", nullptr, take_answer},
    {"--without", takes::targets, "a FEATURE", "features that the instance must not reach", nullptr,
     take_without},
    {"--fails", takes::targets, "a wrong solution",
     "wrong solutions whose answer to the instance must not be the right one:", wrong_name,
     take_fails},
    {"--readings", takes::readings, nullptr,
     "with --make-suite, probes of the reader's readings too", nullptr, take_readings},
};

// ---- What they refuse

// Writes `count` names as "a, b and c", or with `last` before the last.
void write_names(Text& out, const char* const* names, int count, const char* last = " and ") {
    for (int i = 0; i < count; ++i) {
        out << (i == 0 ? "" : i + 1 == count ? last : ", ") << names[i];
    }
}

// Writes the name that `name` picks of each of `rows`, as a list.
template <typename Rows, typename Name> void write_all(Text& out, const Rows& rows, Name name) {
    const char* names[64];
    int count = 0;
    for (const auto& row : rows) {
        names[count++] = row.*name;
    }
    write_names(out, names, count);
}

void list_modes(Text& out, const Command& /*c*/) {
    write_all(out, mode_table, &Mode::option);
}

// The modes that take the option refused.
void list_takers(Text& out, const Command& c) {
    unsigned taken_by = 0;
    for (const Option& o : option_table) {
        taken_by |= same(c.subject, o.name) ? o.taken_by : 0U;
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
    write_all(out, kinds(), &Kind::name);
}

void list_wrongs(Text& out, const Command& /*c*/) {
    write_all(out, wrongs(), &Wrong::name);
}

void list_features(Text& out, const Command& /*c*/) {
    write_all(out, features(), &Feature::name);
}

// What clashes: the features asked, those left out, and the targets, as
// typed.
void list_clash(Text& out, const Command& c) {
    const char* const targets[] = {"--groups ", "--group-size ", "--answer "};
    int count = 0;
    for (std::size_t f = 0; f < features().size(); ++f) {
        count += (has(c.clash, static_cast<int>(f)) ? 1 : 0) +
                 (has(c.clash_without, static_cast<int>(f)) ? 1 : 0);
    }
    for (std::size_t w = 0; w < wrongs().size(); ++w) {
        count += (c.clash_fails >> w & 1U) != 0 ? 1 : 0;
    }
    for (unsigned t = 0; t < 3; ++t) {
        count += (c.clash_given >> t & 1U) != 0 ? 1 : 0;
    }
    int written = 0;
    const auto next = [&out, &written, count] {
        out << (written == 0 ? "" : written + 1 == count ? " and " : ", ");
        ++written;
    };
    for (const bool left_out : {false, true}) {
        for (std::size_t f = 0; f < features().size(); ++f) {
            if (has(left_out ? c.clash_without : c.clash, static_cast<int>(f))) {
                next();
                out << (left_out ? "--without " : "") << features()[f].name;
            }
        }
    }
    for (std::size_t w = 0; w < wrongs().size(); ++w) {
        if ((c.clash_fails >> w & 1U) != 0) {
            next();
            out << "--fails " << wrongs()[w].name;
        }
    }
    for (unsigned t = 0; t < 3; ++t) {
        if ((c.clash_given >> t & 1U) != 0) {
            next();
            out << targets[t];
            out.name(c.typed_targets[t]);
        }
    }
}

constexpr Refusal refusal_table[] = {
    {Refused::two_modes, "not with @: one of * at a time", list_modes},
    {Refused::no_value, "@ is needed", nullptr},
    {Refused::unknown_kind, "no kind \"@\"; the kinds are *", list_kinds},
    {Refused::only_with, "only with *", list_takers},
    {Refused::unknown_feature, "no such feature; the features are *", list_features},
    {Refused::unknown_wrong, "no such wrong solution; they are *", list_wrongs},
    {Refused::clash, "* cannot hold together", list_clash},
    {Refused::bad_seed, "\"@\" is no count from 0 to 18446744073709551615", nullptr},
    {Refused::bad_groups, "\"@\" is no count from 0 to 100, nor a range A-B of them", nullptr},
    {Refused::bad_sizes,
     "\"@\" is no size from 0 to 256, nor a range A-B of them (sizes below 0 only with "
     "negative-size)",
     nullptr},
    {Refused::bad_answer, "\"@\" is no answer from -1 to 99, nor a range A-B of them", nullptr},
    {Refused::no_folder, "a DIR is needed", nullptr},
    {Refused::second_folder, "one DIR only", nullptr},
};

// ---- The usage

// Writes `text` and then the names that `listed` gives, from `column` on,
// in lines that end before column 79, each further one indented to
// `column`.
void write_wrapped(Text& out, int column, const char* text, const char* (*listed)(int)) {
    int at = column;
    const auto word = [&out, &at, column](const char* w, std::size_t size) {
        if (at > column && at + 1 + static_cast<int>(size) > 78) {
            out << "\n";
            for (at = 0; at < column; ++at) {
                out << " ";
            }
        } else if (at > column) {
            out << " ";
            ++at;
        }
        out.bytes(w, size);
        at += static_cast<int>(size);
    };
    for (const char* t = text; *t != '\0';) {
        std::size_t size = 0;
        while (t[size] != '\0' && t[size] != ' ') {
            ++size;
        }
        word(t, size);
        t += size;
        while (*t == ' ') {
            ++t;
        }
    }
    for (int i = 0; listed != nullptr && listed(i) != nullptr; ++i) {
        // "a, b, or c"
        const bool last = listed(i + 1) == nullptr;
        char joined[64];
        std::size_t size = 0;
        for (const char* c : {last && i > 0 ? "or " : "", listed(i), last ? "" : ","}) {
            for (; *c != '\0' && size < sizeof joined; ++c) {
                joined[size++] = *c;
            }
        }
        word(joined, size);
    }
    out << "\n";
}

// One line of the usage's list: `name` and what it does.
void write_row(Text& out, const char* name, const char* help, const char* (*listed)(int)) {
    constexpr int column = 16;
    out << "  " << name;
    int at = 2;
    while (name[at - 2] != '\0') {
        ++at;
    }
    for (; at < column; ++at) {
        out << " ";
    }
    write_wrapped(out, column, help, listed);
}

} // namespace

const Mode* mode_named(const char* word) {
    for (const Mode& m : mode_table) {
        if (same(word, m.option)) {
            return &m;
        }
    }
    return nullptr;
}

bool take_option(Command& c, Words& words, const char* word) {
    for (std::size_t i = 0; i < std::size(option_table); ++i) {
        const Option& o = option_table[i];
        if (o.value != nullptr ? !named(word, o.name) : !same(word, o.name)) {
            continue;
        }
        // What a refusal names is the value, unless the option names a
        // part of it, or a word of its own.
        const char* value = o.value != nullptr ? words.value() : "";
        c.detail = value;
        c.subject = nullptr;
        const Refused why = value == nullptr ? Refused::no_value : o.take(c, value);
        if (why != Refused::none) {
            if (why == Refused::no_value) {
                c.detail = o.value;
                c.detail_end = nullptr;
            }
            c.refused = why;
            c.subject = c.subject != nullptr ? c.subject : o.name;
        }
        c.options |= std::uint64_t{1} << i;
        return true;
    }
    return false;
}

void check_options(Command& c) {
    const unsigned taken = c.mode != nullptr ? c.mode->takes : takes::one_file;
    for (std::size_t i = 0; i < std::size(option_table); ++i) {
        if ((c.options >> i & 1U) != 0 && (taken & option_table[i].taken_by) == 0) {
            c.refused = Refused::only_with;
            c.subject = option_table[i].name;
            return;
        }
    }
}

std::span<const Refusal> refusals() {
    return refusal_table;
}

void write_forms(Text& out) {
    for (const Mode& m : mode_table) {
        out << "       grpdist " << m.option << " " << m.usage << "\n";
    }
}

void write_help(Text& out) {
    for (const Mode& m : mode_table) {
        write_row(out, m.option, m.help, nullptr);
    }
    for (const Option& o : option_table) {
        write_row(out, o.name, o.help, o.listed);
    }
}

bool absent(const char* /*word*/) {
    return false;
}

} // namespace grpdist::setter_modes
