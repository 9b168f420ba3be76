// grpdist --make-suite: a folder of instances laid out as judges' problem
// packages are. sample/ holds a few small instances that show the task;
// secret/ an instance for each feature that a fair instance reaches, one
// to fail each wrong solution that a fair instance can fail, and a few
// random ones of growing size; with --readings, secret/readings/ a probe
// of each of the reader's readings, and one to fail each of the others. Beside each NAME.in stand
// NAME.ans, what a run prints for it, and NAME.desc, what it is for; a
// probe's NAME.desc says in its line "accept: KIND,..." which slips it
// means, and --check and --overview read that line (intent()).
#include "feature-table.h"
#include "make.h"
#include "memory-console.h"
#include "system.h"
#include "text.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <tuple>

namespace grpdist {

namespace {

// A path being built, a part at a time.
class Path {
  public:
    // Puts `part` at the end: false where the path would be too long.
    bool add(const char* part) {
        const std::size_t length = std::strlen(part);
        if (size_ + length >= sizeof text_) {
            return false;
        }
        std::copy_n(part, length + 1, text_ + size_);
        size_ += length;
        return true;
    }
    void cut(std::size_t size) {
        size_ = size;
        text_[size_] = '\0';
    }
    [[nodiscard]] std::size_t size() const { return size_; }
    [[nodiscard]] const char* text() const { return text_; }

  private:
    char text_[32768] = {};
    std::size_t size_ = 0;
};

// The seed of the file `name`: each file is drawn from a seed of its own,
// so that it stands the same whatever the others are.
std::uint64_t own_seed(std::uint64_t seed, const char* name) {
    std::uint64_t h = 0xcbf29ce484222325U;
    for (const char* c = name; *c != '\0'; ++c) {
        h = (h ^ static_cast<unsigned char>(*c)) * 0x100000001b3U;
    }
    std::uint64_t z = seed ^ h;
    z = (z ^ (z >> 30U)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27U)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31U);
}

Features named(std::initializer_list<const char*> names) {
    Features set = 0;
    for (const char* name : names) {
        set |= feature_bit(feature_named(name));
    }
    return set;
}

// Writes what `write` writes into `buffer`: its size.
template <typename Write, std::size_t Room>
std::size_t written(unsigned char (&buffer)[Room], Write write) {
    Memory m;
    m.output = {buffer, Room};
    {
        Text out(m.console(), standard_output);
        write(out);
    }
    return m.output.size;
}

// What a file is for: a text, and a feature's name after it.
struct What {
    const char* text;
    const char* name = "";
};

// What a file is for, in its NAME.desc: the line "for:", then what an
// overview tells of it, and for a probe, the slips that it means.
std::size_t describe(What what, const Drawn& drawn, bool probe, unsigned char (&desc)[2048]) {
    static Findings found;
    Memory m;
    m.input = drawn.text;
    m.input_size = drawn.size;
    inspect(m.console(), found, Reach::on, {slip::all, true});
    const Answered answered = answer(found.instance);
    const Judged judged = judge(found, answered);
    const Features reach = reached(judged);
    const Wrongs fails = failed(judged);
    return written(desc, [&](Text& out) {
        out << "for: " << what.text << what.name << "\nreaches:";
        for (std::size_t f = 0; f < features().size(); ++f) {
            if (has(reach, static_cast<int>(f))) {
                out << " " << features()[f].name;
            }
        }
        out << "\ngroups: " << found.groups;
        if (found.sized) {
            out << ", of " << found.least_size << " to " << found.most_size << " members";
        }
        out << "\nanswer: " << answered.moves << "\nfails:";
        for (std::size_t w = 0; w < wrongs().size(); ++w) {
            if ((fails >> w & 1U) != 0) {
                out << " " << wrongs()[w].name;
            }
        }
        out << (fails == 0 ? " none\n" : "\n");
        if (probe) {
            out << "accept: ";
            write_kinds(out, found.kinds);
            out << "\n";
        }
    });
}

// Writes `data` as the file `path`, named on standard error where that
// fails: 0, or 1.
int replace(const Console& console, const char* path, const unsigned char* data, std::size_t size) {
    if (const long failed = system::replace_file(path, data, size); failed != 0) {
        complain(console, path, system::reason(-failed));
        return 1;
    }
    return 0;
}

// Writes the instance `drawn` as `name`.in in the folder `dir`, what a
// run prints for it as `name`.ans, and what it is for as `name`.desc: the
// exit status, 0 or 1.
int write_case(const Console& console, Path& dir, const char* name, What what, const Drawn& drawn,
               bool probe) {
    static unsigned char answered[64];
    static unsigned char desc[2048];
    Memory m;
    m.input = drawn.text;
    m.input_size = drawn.size;
    m.output = {answered, sizeof answered};
    (void)run(m.console());
    const std::size_t answer_size = m.output.size;
    const std::size_t desc_size = describe(what, drawn, probe, desc);
    const std::size_t at = dir.size();
    int status = 0;
    for (const auto& [ending, data, size] :
         {std::tuple{".in", drawn.text, drawn.size},
          std::tuple{".ans", static_cast<const unsigned char*>(answered), answer_size},
          std::tuple{".desc", static_cast<const unsigned char*>(desc), desc_size}}) {
        if (!dir.add("/") || !dir.add(name) || !dir.add(ending)) {
            complain(console, name, "the path is too long");
            dir.cut(at);
            return 1;
        }
        status |= replace(console, dir.text(), data, size);
        dir.cut(at);
        // A .ans beside no .in would tell of another instance.
        if (status != 0) {
            return status;
        }
    }
    return status;
}

// Draws the instance `name` of the folder `dir` from `ask`, and writes
// it: the exit status, 0 or 1.
int make_case(const Console& console, Path& dir, const char* name, What what, const Ask& ask,
              std::uint64_t seed, bool probe) {
    const char* folder = dir.text() + dir.size();
    while (folder > dir.text() && folder[-1] != '/') {
        --folder;
    }
    Path own;
    if (!own.add(folder) || !own.add("/") || !own.add(name)) {
        return 1;
    }
    const Drawn drawn = draw(ask, own_seed(seed, own.text()));
    if (drawn.drafts == 0) {
        complain(console, name, "no instance found for it");
        return 1;
    }
    return write_case(console, dir, name, what, drawn, probe);
}

// Makes the folder `part` inside `dir`, never through a link: 0, or 1,
// said on standard error.
int make_inside(const Console& console, Path& dir, const char* part) {
    if (!dir.add("/") || !dir.add(part)) {
        complain(console, part, "the path is too long");
        return 1;
    }
    if (const long failed = system::make_folder(dir.text(), false); failed != 0) {
        complain(console, dir.text(), system::reason(-failed));
        return 1;
    }
    return 0;
}

// An instance of a suite by name: what it is for, and what it asks.
struct Named {
    const char* name = nullptr;
    const char* what = nullptr;
    Ask ask;
};

template <std::size_t n>
int make_each(const Console& console, Path& dir, std::uint64_t seed, const Named (&named)[n]) {
    int status = 0;
    for (const Named& one : named) {
        status |= make_case(console, dir, one.name, {one.what}, one.ask, seed, false);
    }
    return status;
}

// The small instances that show the task.
int make_samples(const Console& console, Path& dir, std::uint64_t seed) {
    const Named samples[] = {
        {"chain",
         "a sample: a chain of groups",
         {.unwanted = named({"tied-routes", "start-in-several", "end-in-several"}),
          .given = target::groups | target::sizes | target::answer,
          .groups = {3, 5},
          .sizes = {2, 3},
          .answer = {2, 3}}},
        {"no-route",
         "a sample: no route",
         {.wanted = named({"no-route"}),
          .unwanted = named({"start-in-several", "end-in-several"}),
          .given = target::groups | target::sizes,
          .groups = {2, 4},
          .sizes = {1, 3}}},
        {"same-group",
         "a sample: one group holds both ends",
         {.wanted = named({"same-group"}),
          .unwanted = named({"tied-routes"}),
          .given = target::groups | target::sizes,
          .groups = {1, 3},
          .sizes = {2, 3}}},
    };
    return make_each(console, dir, seed, samples);
}

// An instance for each row of `rows`, a feature or a wrong solution: those
// that a fair instance can reach, or with `probes` those that need a
// reading, each a probe of what it reads. Each is named `prefix` and the
// row's name, is for `what` and the row's name, and asks what `ask` makes
// of the row's place.
template <typename Row, typename AskOf>
int make_rows(const Console& console, Path& dir, std::uint64_t seed, bool probes, Rows<Row> rows,
              const char* prefix, const char* what, AskOf ask) {
    int status = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if ((rows[r].kind != nullptr) != probes) {
            continue;
        }
        Path name;
        (void)(name.add(prefix) && name.add(rows[r].name));
        status |= make_case(console, dir, name.text(), {what, rows[r].name},
                            ask(static_cast<unsigned>(r)), seed, probes);
    }
    return status;
}

// An instance for each feature, and one for each wrong solution, which
// the others may not fail.
int make_features(const Console& console, Path& dir, std::uint64_t seed, bool probes) {
    return make_rows(console, dir, seed, probes, features(), "", "the feature ",
                     [](unsigned f) { return Ask{.wanted = feature_bit(static_cast<int>(f))}; }) |
           make_rows(console, dir, seed, probes, wrongs(), "fails-", "failing the wrong solution ",
                     [](unsigned w) { return Ask{.fails = Wrongs{1} << w}; });
}

// Random instances of growing size, the last a judge's largest.
int make_random(const Console& console, Path& dir, std::uint64_t seed) {
    const Named randoms[] = {
        {"random-01",
         "a random instance of 2 to 8 groups",
         {.given = target::groups, .groups = {2, 8}}},
        {"random-02",
         "a random instance of 10 to 25 groups of up to 16 members",
         {.given = target::groups | target::sizes, .groups = {10, 25}, .sizes = {0, 16}}},
        {"random-03",
         "a random instance of 40 to 60 groups of up to 64 members",
         {.given = target::groups | target::sizes, .groups = {40, 60}, .sizes = {0, 64}}},
        {"random-04",
         "a random instance of 100 groups of 64 to 200 members",
         {.given = target::groups | target::sizes, .groups = {100, 100}, .sizes = {64, 200}}},
        {"random-05",
         "a judge's largest: 100 groups of 256 members drawn at random",
         {.given = target::groups, .groups = {100, 100}, .dense = true}},
    };
    return make_each(console, dir, seed, randoms);
}

} // namespace

unsigned intent(const Console& console, const char* file) {
    const std::size_t length = std::strlen(file);
    Path record;
    if (length < 3 || std::strcmp(file + length - 3, ".in") != 0 || !record.add(file)) {
        return 0;
    }
    record.cut(length - 3);
    if (!record.add(".desc")) {
        return 0;
    }
    static char text[4096];
    const long got =
        system::read_file(record.text(), reinterpret_cast<unsigned char*>(text), sizeof text - 1);
    if (got <= 0) {
        return 0;
    }
    text[got] = '\0';
    // The first line that begins "accept: ", up to its end.
    constexpr const char* label = "accept: ";
    for (char* line = text; *line != '\0';) {
        char* end = line;
        while (*end != '\0' && *end != '\n') {
            ++end;
        }
        const bool last = *end == '\0';
        if (std::strncmp(line, label, std::strlen(label)) == 0) {
            *end = '\0';
            if (end > line && end[-1] == '\r') {
                end[-1] = '\0';
            }
            unsigned kinds = 0;
            const char* unknown = accept_kinds(line + std::strlen(label), kinds);
            if (unknown == nullptr) {
                return kinds;
            }
            std::size_t size = 0;
            while (unknown[size] != '\0' && unknown[size] != ',') {
                ++size;
            }
            Text err(console, standard_error);
            err << "grpdist: ";
            err.name(record.text()) << ": accept: no kind \"";
            err.name(unknown, size) << "\"; nothing is taken as meant\n";
            return 0;
        }
        line = last ? end : end + 1;
    }
    return 0;
}

int make_suite(const Console& console, const char* dir, std::uint64_t seed, bool readings) {
    Path folder;
    if (!folder.add(dir)) {
        complain(console, dir, "the path is too long");
        return 1;
    }
    if (const long failed = system::make_folder(dir, true); failed != 0) {
        complain(console, dir, system::reason(-failed));
        return 1;
    }
    const std::size_t top = folder.size();
    int status = make_inside(console, folder, "sample");
    if (status == 0) {
        status |= make_samples(console, folder, seed);
    }
    folder.cut(top);
    if (make_inside(console, folder, "secret") != 0) {
        return 1;
    }
    status |= make_features(console, folder, seed, false) | make_random(console, folder, seed);
    if (readings) {
        if (make_inside(console, folder, "readings") != 0) {
            return 1;
        }
        status |= make_features(console, folder, seed, true);
    }
    return status;
}

} // namespace grpdist
