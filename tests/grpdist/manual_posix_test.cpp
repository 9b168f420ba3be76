// The examples of grpdist(1), run as they stand: each "$ " line of the
// EXAMPLES section by the shell, one after another in one folder, with
// grpdist on the path, and what it prints, standard error too, held to the
// lines below it. A manual that shows output the program does not print
// fails here.
#include "program.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

// A line of the page as it reads when rendered: the few escapes that the
// examples use.
std::string rendered(std::string line) {
    const std::pair<const char*, const char*> escapes[] = {
        {"\\-", "-"}, {"\\(aq", "'"}, {"\\(ha", "^"}, {"\\e", "\\"}, {"\\&", ""},
        {"\\fI", ""}, {"\\fB", ""},   {"\\fR", ""},   {"\\fP", ""},
    };
    for (const auto& [escape, plain] : escapes) {
        for (std::size_t at = line.find(escape); at != std::string::npos;
             at = line.find(escape, at + std::string(plain).size())) {
            line.replace(at, std::string(escape).size(), plain);
        }
    }
    return line;
}

struct Example {
    std::string command;
    std::string output; // its lines, each ended by "\n"
};

// The examples of the EXAMPLES section, in order.
std::vector<Example> examples(const std::string& page) {
    std::vector<Example> all;
    std::istringstream lines(page);
    bool in_section = false;
    bool in_block = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(".SH ")) {
            in_section = line == ".SH EXAMPLES";
            continue;
        }
        if (!in_section) {
            continue;
        }
        if (line == ".nf" || line == ".fi") {
            in_block = line == ".nf";
            continue;
        }
        if (!in_block) {
            continue;
        }
        line = rendered(line);
        if (line.starts_with("$ ")) {
            all.push_back({line.substr(2), ""});
        } else if (!all.empty()) {
            all.back().output += line + "\n";
        }
    }
    return all;
}

// What the shell prints for `command` run in `dir` with the programs of
// `bin` first on the path, standard error too, with CR LF as LF.
std::string shell(const std::string& command, const std::filesystem::path& dir,
                  const std::filesystem::path& bin) {
    const std::string line = "cd '" + dir.string() + "' && PATH='" + bin.string() +
                             "':\"$PATH\" && { " + command + "; } 2>&1";
    // The examples are shell commands, as a reader types them.
    std::FILE* pipe = popen(line.c_str(), "r"); // NOLINT(cert-env33-c)
    if (pipe == nullptr) {
        return "(the shell did not start)";
    }
    std::string out;
    std::array<char, 4096> buffer{};
    for (std::size_t got = 0; (got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
        out.append(buffer.data(), got);
    }
    (void)pclose(pipe);
    std::string plain;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (!(out[i] == '\r' && i + 1 < out.size() && out[i + 1] == '\n')) {
            plain += out[i];
        }
    }
    return plain;
}

} // namespace

TEST(GrpdistManual, ExamplesAreWhatTheProgramPrints) {
    const auto all = examples(testing_support::read_file(GRPDIST_MANUAL));
    ASSERT_GT(all.size(), 10U);
    const testing_support::Scratch dir;
    const testing_support::Scratch bin;
    // grpdist as this build runs it, through its launcher where it has one.
    std::string launch;
    for (const std::string& word : testing_support::launcher()) {
        launch += "'" + word + "' ";
    }
    std::ofstream(bin / "grpdist")
        << "#!/bin/sh\nexec " << launch << "'" << GRPDIST << "' \"$@\"\n";
    ASSERT_EQ(chmod((bin / "grpdist").c_str(), 0755), 0);
    for (const Example& e : all) {
        EXPECT_EQ(shell(e.command, dir, bin), e.output) << e.command;
    }
}
