#include "command.h"

#include "console.h"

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

constexpr const char* usage =
    "Usage: grpdist [FILE]\n"
    "       grpdist --help | --version\n"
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
long put_text(int stream, const char* text) {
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
    (void)put_text(standard_error, line);
}

// Writes `text` on standard output: the exit status.
int say(const char* text) {
    const long code = put_text(standard_output, text);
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
        if (options && same(w, "--")) {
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
    case Command::Kind::help:
        return say(usage);
    case Command::Kind::version:
        return say(version);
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
    case Command::Kind::answer:
        break;
    }
    if (c.word != nullptr && !same(c.word, "-")) {
        if (const long code = open_input(c.word); code != 0) {
            const char* pieces[] = {"grpdist: ", c.word, ": ", reason(code), nullptr};
            complain(pieces);
            return static_cast<int>(code);
        }
    }
    return run(system_console());
}

} // namespace grpdist
