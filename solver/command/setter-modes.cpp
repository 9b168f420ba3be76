// The problem setters' modes on the command line: --check and --overview
// take each FILE in turn, --explain the one that the command line has put
// in place of standard input.
#include "setter-modes.h"

#include "setters.h"
#include "streams.h"
#include "words.h"

namespace grpdist::setter_modes {

namespace {

// A setter's look at each FILE among the words of `command`, or at
// standard input without one; `unopened` is told of a FILE that cannot be
// opened. With one instance the status is its own; with more, 0 where
// every one is clean, 1 otherwise. A failed write ends it all.
template <typename Look, typename Unopened>
int each(const Command& command, int count, const char* const* words, Look look,
         Unopened unopened) {
    int status = 0;
    const int files = command.files;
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
        return status;
    }
    Words all(count, words, command.slash_help);
    const char* word = nullptr;
    const char* value = nullptr;
    bool option = false;
    while (failed_write() == 0 && all.next(word, option, value)) {
        if (!option) {
            one(word);
        }
    }
    return status;
}

} // namespace

bool built() {
    return true;
}

const char* synopsis() {
    return "       grpdist --check [--accept KIND,...] [FILE...]\n"
           "       grpdist --overview [--accept KIND,...] [FILE...]\n"
           "       grpdist --explain [--accept KIND,...] [FILE]\n"
           "       grpdist --make [--seed N] [FEATURE...]\n"
           "       grpdist --make-suite DIR [--seed N]\n";
}

const char* options() {
    return "  --check       report on standard error where the text and what\n"
           "                grpdist reads of it differ, with status 1; nothing for\n"
           "                a clean one\n"
           "  --overview    a line for each instance, its answer and what it\n"
           "                reaches, then the features reached, the bounds and\n"
           "                what was left out\n"
           "  --explain     after the answer, the route behind it, a group a line\n"
           "  --accept      the kinds of slip that the instances mean, taken as\n"
           "                clean: wrapped-value, negative-size, missing-numbers,\n"
           "                long-token, control-byte, text-after-end, or all\n"
           "  --make        an instance that reaches every FEATURE named, as\n"
           "                --overview names them, drawn from the seed N (1 by\n"
           "                default)\n"
           "  --make-suite  into DIR, an instance for each feature and a few\n"
           "                random ones, each NAME.in with its answer in NAME.ans\n";
}

const char* accept(const char* list, unsigned& kinds) {
    return accept_kinds(list, kinds);
}

const char* kind_name(int i) {
    return grpdist::kind_name(i);
}

int feature_named(const char* name) {
    return grpdist::feature_named(name);
}

const char* feature_name(int f) {
    return f >= 0 && f < feature_count ? grpdist::feature_name(f) : nullptr;
}

int clashing(std::uint32_t features, int (&clash)[3]) {
    return grpdist::clashing(features, clash);
}

int run(const Command& command, int count, const char* const* words) {
    const unsigned accepted = command.accepted;
    switch (command.kind) {
    case Command::Kind::check:
        return each(
            command, count, words,
            [accepted](const Console& console, const char* name) {
                return check(console, name, accepted);
            },
            [] {});
    case Command::Kind::overview: {
        // The summary's status, 0 or 1, with one FILE as with many.
        const int status = each(
            command, count, words,
            [accepted](const Console& console, const char* name) {
                return overview(console, name, accepted);
            },
            overview_unopened);
        (void)overview_end(streams::writer());
        return status == 0 ? 0 : 1;
    }
    case Command::Kind::make:
        return make(streams::writer(), command.features, command.seed);
    case Command::Kind::make_suite:
        return make_suite(streams::writer(), command.folder, command.seed);
    default: {
        const char* file = command.word;
        return explain(streams::console(), file == nullptr || same(file, "-") ? nullptr : file,
                       accepted);
    }
    }
}

} // namespace grpdist::setter_modes
