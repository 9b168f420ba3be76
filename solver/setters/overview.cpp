// grpdist --overview: what a suite of instances covers. Each instance is
// read once, by the check's own inspection; a clean one (or one whose slips
// are all accepted) is answered as a run answers it, and the features
// that it reaches (feature-table.h) are told. At the end come each feature with how
// many instances reach it, the bounds that they span, and what was left
// out, so that a setter sees at once what the suite never reaches.
#include "feature-table.h"
#include "setters.h"
#include "system.h"
#include "text.h"

#include <utility>

namespace grpdist {

namespace {

// How many instances reach each feature, and the first of them.
struct Tally {
    std::int64_t files = 0;
    const char* first = nullptr;
};
Tally tallies[64];

// The least and the greatest value of a quantity over the clean
// instances, each with the first file that reaches it.
struct Span {
    bool any = false;
    std::int64_t least = 0;
    std::int64_t most = 0;
    const char* least_in = nullptr;
    const char* most_in = nullptr;

    void take(std::int64_t value, const char* name) {
        if (!any || value < least) {
            least = value;
            least_in = name;
        }
        if (!any || value > most) {
            most = value;
            most_in = name;
        }
        any = true;
    }
};
Span groups;
Span sizes;
Span values;
Span answers;

// The first file that each wrong solution fails on, and what it answers
// there, not the right answer.
struct Failing {
    const char* file = nullptr;
    std::int32_t answers = 0;
    std::int32_t right = 0;
};
Failing failings[32];
Wrongs passing = ~Wrongs{0};

// The files left out of the features and the bounds.
std::int64_t with_slips = 0;
std::int64_t with_errors = 0;
std::int64_t unreadable = 0;

} // namespace

int overview(const Console& console, const char* name, Rules rules) {
    static Findings found;
    inspect(console, found, Reach::on, rules);
    if (found.failure != 0) {
        complain(console, name, system::reason(found.failure));
        ++unreadable;
        return 1;
    }
    Text out(console, standard_output);
    out.name(name) << ": groups=" << found.groups << " values=" << found.values;
    if (found.error != 0) {
        out << " error=" << found.error;
    }
    if (found.stopped) {
        out << " slips=100+";
    } else if (found.slips > 0) {
        out << " slips=" << found.slips;
    }
    if (!found.clean()) {
        ++(found.error != 0 ? with_errors : with_slips);
        out << "\n";
        return 1;
    }
    const Answered answered = answer(found.instance);
    out << " answer=" << answered.moves;
    const Judged judged = judge(found, answered);
    const Features reach = reached(judged);
    // Each wrong solution is judged until it fails.
    std::int32_t said[32];
    const Wrongs fails = failed(judged, passing, said);
    for (std::size_t w = 0; w < wrongs().size(); ++w) {
        if ((fails >> w & 1U) != 0) {
            failings[w] = {name, said[w], answered.moves};
        }
    }
    passing &= ~fails;
    for (std::size_t f = 0; f < features().size(); ++f) {
        if (has(reach, static_cast<int>(f))) {
            out << " " << features()[f].name;
            if (tallies[f].files++ == 0) {
                tallies[f].first = name;
            }
        }
    }
    out << "\n";
    groups.take(found.groups, name);
    if (found.sized) {
        sizes.take(found.least_size, name);
        sizes.take(found.most_size, name);
    }
    values.take(found.values, name);
    answers.take(answered.moves, name);
    return 0;
}

void overview_unopened() {
    ++unreadable;
}

namespace {

// A quantity's bounds over the suite, and then the format's limits for
// it, so that a limit that no file reaches shows at once.
void bounds_line(Text& out, const char* quantity, const Span& b, std::int64_t least,
                 std::int64_t most) {
    out << quantity << ": ";
    if (!b.any) {
        out << "none";
    } else {
        out << b.least << " (";
        out.name(b.least_in) << ") to " << b.most << " (";
        out.name(b.most_in) << ")";
    }
    out << " of " << least << " to " << most << "\n";
}

} // namespace

int overview_end(const Console& console) {
    Text out(console, standard_output);
    out << "\n";
    for (std::size_t f = 0; f < features().size(); ++f) {
        out << features()[f].name << ": ";
        if (tallies[f].files == 0) {
            out << "none\n";
        } else {
            out << tallies[f].files << (tallies[f].files == 1 ? " file" : " files") << " (first ";
            out.name(tallies[f].first) << ")\n";
        }
    }
    out << "\n";
    constexpr std::int64_t most = format::most_groups;
    bounds_line(out, "groups", groups, 0, most);
    bounds_line(out, "group-size", sizes, 0, 256);
    bounds_line(out, "values", values, 0, most * 256);
    bounds_line(out, "answer", answers, -1, most - 1);
    out << "left out:";
    const char* comma = "";
    for (const auto& [count, what] :
         {std::pair{with_slips, " with slips"}, std::pair{with_errors, " with run-time errors"},
          std::pair{unreadable, " unreadable"}}) {
        if (count > 0) {
            out << comma << " " << count << what;
            comma = ",";
        }
    }
    out << (with_slips + with_errors + unreadable == 0 ? " none\n" : "\n");
    // Whether the suite tells a right solution from the known wrong ones.
    out << "\n";
    for (std::size_t w = 0; w < wrongs().size(); ++w) {
        out << wrongs()[w].name << ": ";
        const Failing& f = failings[w];
        if (f.file == nullptr) {
            out << "passes every file\n";
        } else {
            out << "fails on ";
            out.name(f.file) << " (answers " << f.answers << ", not " << f.right << ")\n";
        }
    }
    return 0;
}

} // namespace grpdist
