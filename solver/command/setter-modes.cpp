// The problem setters' modes on the command line: --check and --overview
// take each FILE in turn, --explain the one that the command line has put
// in place of standard input.
#include "setter-modes.h"

#include "setters.h"
#include "streams.h"
#include "words.h"

namespace grpdist::setter_modes {

namespace {

// A setter's look at each FILE in turn, or at standard input without one.
// With one instance the status is its own; with more, 0 where every one is
// clean, 1 otherwise. A failed write ends it all.
template <typename Look> int each(int count, const char* const* words, int files, Look look) {
    int status = 0;
    const auto one = [&](const char* word) {
        if (const long failed = streams::take_input(word); failed != 0) {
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
    Words all(count, words);
    const char* word = nullptr;
    bool option = false;
    while (failed_write() == 0 && all.next(word, option)) {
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
    return "       grpdist --check [FILE...]\n"
           "       grpdist --overview [FILE...]\n"
           "       grpdist --explain [FILE]\n";
}

const char* options() {
    return "  --check     report on standard error where the text and what grpdist\n"
           "              reads of it differ, with status 1; nothing for a clean one\n"
           "  --overview  a line for each instance, its answer and what it reaches,\n"
           "              then how many instances reach each feature\n"
           "  --explain   after the answer, the route behind it, a group a line\n";
}

int run(const Command& command, int count, const char* const* words) {
    switch (command.kind) {
    case Command::Kind::check:
        return each(count, words, command.files, check);
    case Command::Kind::overview: {
        const int status = each(count, words, command.files, overview);
        (void)overview_end(streams::console());
        return status;
    }
    default: {
        const char* name = command.word;
        return explain(streams::console(),
                       name == nullptr || same(name, "-") ? "standard input" : name);
    }
    }
}

} // namespace grpdist::setter_modes
