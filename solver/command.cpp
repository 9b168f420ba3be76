#include "command.h"

#include "console.h"
#include "setter.h"

#include <cstddef>

namespace grpdist {

namespace {

bool same(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

// The usage, around the lines of the setter's options that the build has
// (setter.h).
constexpr const char* usage_head = "Usage: grpdist [FILE]\n";
constexpr const char* usage_middle = "       grpdist --help | --version\n";
constexpr const char* usage_tail =
    "Reads one instance from FILE, or from standard input without one or for\n"
    "\"-\", and prints the least number of moves between groups that share an\n"
    "element, from a group holding the start value to one holding the end\n"
    "value: 0 if one group holds both or the values are equal, -1 if no\n"
    "group holding the end can be reached. grpdist(1) gives the format.\n";

constexpr const char* version = "grpdist " PROGRAM_VERSION "\n";

std::size_t length(const char* text) {
    std::size_t size = 0;
    while (text[size] != '\0') {
        ++size;
    }
    return size;
}

// Writes `text` on `stream`, each "\n" as the system ends lines: 0, or the
// system's error code. Where that is "\n", the text goes in one write.
} // namespace

long write_text(int stream, const char* text) {
    if (length(line_end()) == 1) {
        return put(stream, text, length(text));
    }
    for (;;) {
        std::size_t size = 0;
        while (text[size] != '\0' && text[size] != '\n') {
            ++size;
        }
        if (const long code = put(stream, text, size); code != 0) {
            return code;
        }
        if (text[size] == '\0') {
            return 0;
        }
        if (const long code = put(stream, line_end(), length(line_end())); code != 0) {
            return code;
        }
        text += size + 1;
    }
}

namespace {

// Writes the pieces, up to a null one, on standard error as one line;
// whatever fails there has nowhere else to go.
void complain(const char* const* pieces) {
    char line[512];
    std::size_t size = 0;
    for (; *pieces != nullptr; ++pieces) {
        for (const char* c = *pieces; *c != '\0' && size < sizeof line - 2; ++c) {
            line[size++] = *c;
        }
    }
    line[size++] = '\n';
    line[size] = '\0';
    (void)write_text(standard_error, line);
}

// Writes the texts, up to a null one, on standard output: the exit status.
int say(const char* const* texts) {
    long code = 0;
    for (; code == 0 && *texts != nullptr; ++texts) {
        if (**texts != '\0') {
            code = write_text(standard_output, *texts);
        }
    }
    if (code != 0) {
        const char* pieces[] = {"grpdist: standard output: ", reason(code), nullptr};
        complain(pieces);
    }
    return static_cast<int>(code);
}

} // namespace

Command read_command(int count, const char* const* words) {
    Command c;
    bool options = true;
    for (int i = 0; i < count; ++i) {
        const char* w = words[i];
        const bool checking = options && same(w, "--check");
        if (checking || (options && same(w, "--explain"))) {
            const Command::Kind mode = checking ? Command::Kind::check : Command::Kind::explain;
            if (c.kind != Command::Kind::answer && c.kind != mode) {
                return {Command::Kind::two_modes, w};
            }
            c.kind = mode;
        } else if (options && same(w, "--")) {
            options = false;
        } else if (options && same(w, "--help")) {
            return {Command::Kind::help, nullptr};
        } else if (options && same(w, "--version")) {
            return {Command::Kind::version, nullptr};
        } else if (options && w[0] == '-' && w[1] != '\0') {
            return {Command::Kind::unknown_option, w};
        } else if (c.word != nullptr) {
            return {Command::Kind::second_file, w};
        } else {
            c.word = w;
        }
    }
    return c;
}

int command(int argc, const char* const* argv) {
    const Command c = read_command(argc - 1, argv + 1);
    switch (c.kind) {
    case Command::Kind::help: {
        const char* texts[] = {usage_head, setter_synopsis(), usage_middle,
                               usage_tail, setter_options(),  nullptr};
        return say(texts);
    }
    case Command::Kind::version: {
        const char* texts[] = {version, nullptr};
        return say(texts);
    }
    case Command::Kind::unknown_option: {
        const char* pieces[] = {"grpdist: ", c.word,
                                ": unknown option (grpdist --help shows the usage)", nullptr};
        complain(pieces);
        return 2;
    }
    case Command::Kind::second_file: {
        const char* pieces[] = {"grpdist: ", c.word,
                                ": one FILE only (grpdist --help shows the usage)", nullptr};
        complain(pieces);
        return 2;
    }
    case Command::Kind::two_modes: {
        const char* pieces[] = {
            "grpdist: ", c.word,
            ": one of --check and --explain only (grpdist --help shows the usage)", nullptr};
        complain(pieces);
        return 2;
    }
    case Command::Kind::answer:
    case Command::Kind::check:
    case Command::Kind::explain:
        break;
    }
    const bool named = c.word != nullptr && !same(c.word, "-");
    if (named) {
        if (const long code = open_input(c.word); code != 0) {
            const char* pieces[] = {"grpdist: ", c.word, ": ", reason(code), nullptr};
            complain(pieces);
            return static_cast<int>(code);
        }
    }
    const Console console = system_console();
    if (c.kind == Command::Kind::check) {
        return check(console, named ? c.word : "standard input");
    }
    return c.kind == Command::Kind::explain ? explain(console) : run(console);
}

} // namespace grpdist
