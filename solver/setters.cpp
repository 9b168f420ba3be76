// The problem setters' options on the command line: --check and
// --overview take each FILE in turn, --explain the one that the command
// line has put in place of standard input.
#include "command.h"
#include "console.h"
#include "setter.h"

namespace grpdist {

namespace {

bool is_standard_input(const char* word) {
    return word[0] == '-' && word[1] == '\0';
}

// A setter's look at each FILE in turn, or at standard input without one.
// With one instance the status is its own; with more, 0 where every one
// is clean, 1 otherwise, but a failed write ends it all with its code.
template <typename Look> int each(int count, const char* const* words, int files, Look look) {
    int status = 0;
    bool go_on = true;
    const auto one = [&](const char* word) {
        if (const long failed = take_input(word); failed != 0) {
            status = files > 1 ? 1 : static_cast<int>(failed);
            return;
        }
        const Looked looked =
            look(system_console(), is_standard_input(word) ? "standard input" : word);
        go_on = looked.go_on;
        if (!go_on || looked.status != 0) {
            status = files > 1 && go_on ? 1 : looked.status;
        }
    };
    if (files == 0) {
        one("-");
        return status;
    }
    Words all(count, words);
    const char* word = nullptr;
    bool option = false;
    while (go_on && all.next(word, option)) {
        if (!option) {
            one(word);
        }
    }
    return status;
}

} // namespace

const char* setter_synopsis() {
    return "       grpdist --check [FILE...]\n"
           "       grpdist --overview [FILE...]\n"
           "       grpdist --explain [FILE]\n";
}

const char* setter_options() {
    return "  --check     report on standard error where the text and what grpdist\n"
           "              reads of it differ, with status 1; nothing for a clean one\n"
           "  --overview  a line for each instance, its answer and what it reaches,\n"
           "              then how many instances reach each feature\n"
           "  --explain   after the answer, the route behind it, a group a line\n";
}

int looks(const Command& c, int count, const char* const* words) {
    switch (c.kind) {
    case Command::Kind::check:
        return each(count, words, c.files, check);
    case Command::Kind::overview: {
        const int status = each(count, words, c.files, overview);
        const Looked end = overview_end(system_console());
        return end.go_on ? status : end.status;
    }
    default:
        return explain(system_console());
    }
}

} // namespace grpdist
