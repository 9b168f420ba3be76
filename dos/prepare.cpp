// The host side of grpdist's DOS tests. "prepare plan DIR" writes, for
// every run that DOSBox is to make, the input CNNN.IN and a line of
// LIST.TXT for dos/driver.cpp; "prepare check DIR" compares the outputs
// CNNN.OUT and STATUS.TXT that the runs left with what was expected. The
// runs are the shared cases, with output to a file and to a character
// device, the faults of the table that the driver can play (among them the
// events that only DOS has), a closed standard input, whose code is DOS's
// own, and the shared command lines, with "/?" besides, as an option and
// as a FILE.
#include "cases.h"
#include "commands.h"
#include "program.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Run {
    char mode;          // as dos/driver.cpp reads it
    long code;          // for the modes that take one
    std::string input;  // standard input
    int status;         // the exit status
    bool file;          // whether standard output is a file, to compare
    std::string output; // what it must hold then
    std::string what;   // for messages
    // For a command line of the shared table: its tail, and what standard
    // error must hold; both streams are compared as the table says.
    std::string tail{};
    std::string errors{};
};

// The driver's mode for a fault of the shared table, for a file and for
// the NUL device as standard output; 0 where DOS cannot play it. A write
// that moves nothing is a full disk on DOS, a case of its own.
struct Modes {
    char file;
    char device;
};
Modes modes_for(const cases::Fault& fault) {
    switch (fault.kind) {
    case cases::FaultKind::none:
        return {'f', 'n'};
    case cases::FaultKind::read_error:
        return {'\0', '\0'};
    case cases::FaultKind::write_error:
        return {fault.code > 0 ? 'e' : '\0', fault.code > 0 ? 'E' : '\0'};
    case cases::FaultKind::device_write_error:
        return {'\0', fault.code > 0 ? 'E' : '\0'};
    case cases::FaultKind::critical_read:
        return {'c', '\0'};
    case cases::FaultKind::critical_write:
        return {'w', 'W'};
    case cases::FaultKind::keyboard_break:
        return {'b', '\0'};
    case cases::FaultKind::disk_full:
        return {'s', '\0'};
    }
    return {'\0', '\0'};
}

// The runs; says how many cases DOS cannot play.
std::vector<Run> plan() {
    std::vector<Run> runs;
    std::vector<Run> on_screen;
    cases::play_all(GRPDIST_CASES, "DOS", [&](const cases::Case& c) {
        const std::string where = "line " + std::to_string(c.line);
        // With output to a device, the line is written at its end; what
        // reaches the device cannot be read back, only the status.
        const Modes modes = modes_for(c.fault);
        if (modes.file == '\0' && modes.device == '\0') {
            return cases::Played::cannot;
        }
        if (modes.file != '\0') {
            runs.push_back({modes.file, c.fault.code, c.input, c.status, true, c.output, where});
        }
        if (modes.device != '\0') {
            runs.push_back(
                {modes.device, c.fault.code, c.input, c.status, false, "", where + ", to NUL"});
        }
        // And a few on the screen.
        if (on_screen.size() < 3 && c.fault.kind == cases::FaultKind::none) {
            on_screen.push_back({'C', 0, c.input, c.status, false, "", where + ", output to CON"});
        }
        return cases::Played::yes;
    });
    runs.insert(runs.end(), on_screen.begin(), on_screen.end());
    // The command lines, and the one that DOS programs take for help.
    // DOS cannot open a folder as a file: its code for access denied.
    auto lines = commands::grpdist(false, 5);
    lines.push_back({{"/?"}, 0, "Usage: grpdist [FILE]\n...", "", false});
    // After "--", a FILE like any other, which DOS does not find.
    lines.push_back({{"--", "/?"}, 2, "", "grpdist: /?: File not found\n", false});
    for (const auto& row : lines) {
        std::string tail;
        for (const auto& a : row.args) {
            tail += " " + a;
        }
        runs.push_back(
            {'f', 0, commands::input, row.status, true, row.out, "grpdist" + tail, tail, row.err});
    }
    runs.push_back({'x', 0, "5 0 4 4", 6, true, "Runtime error 006 at 0001:0034.\r\n",
                    "standard input closed: DOS's code for a bad handle"});
    return runs;
}

std::string number(std::size_t i) {
    char text[24];
    (void)std::snprintf(text, sizeof text, "%03zu", i);
    return text;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        (void)std::fputs("usage: prepare plan|check DIR\n", stderr);
        return 2;
    }
    const std::string verb = argv[1];
    const std::filesystem::path dir = argv[2];
    const auto runs = plan();
    if (runs.size() > 1000) {
        (void)std::fputs("prepare: more runs than three digits can number\n", stderr);
        return 2;
    }
    if (verb == "plan") {
        std::ofstream(dir / commands::chain_file, std::ios::binary) << commands::chain;
        std::ofstream(dir / commands::bad_file, std::ios::binary) << commands::bad;
        std::ofstream(dir / commands::dash_file, std::ios::binary) << commands::chain;
        std::filesystem::create_directory(dir / commands::folder);
        std::ofstream list(dir / "LIST.TXT", std::ios::binary);
        for (std::size_t i = 0; i < runs.size(); ++i) {
            std::ofstream(dir / ("C" + number(i) + ".IN"), std::ios::binary) << runs[i].input;
            if (!runs[i].tail.empty()) {
                std::ofstream(dir / ("C" + number(i) + ".ARG"), std::ios::binary) << runs[i].tail;
            }
            char code[4];
            (void)std::snprintf(code, sizeof code, "%03ld", runs[i].code);
            list << number(i) << ' ' << runs[i].mode << ' ' << code << "\r\n";
        }
        return list ? 0 : 1;
    }
    std::map<std::string, int> statuses;
    std::istringstream text(testing_support::read_file(dir / "STATUS.TXT"));
    for (std::string name, status; text >> name >> status;) {
        statuses[name] = std::stoi(status);
    }
    int failed = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const Run& r = runs[i];
        const std::string name = number(i);
        auto status = statuses.find(name);
        std::string problem;
        if (status == statuses.end()) {
            problem = "no status";
        } else if (status->second != r.status) {
            problem =
                "status " + std::to_string(status->second) + ", not " + std::to_string(r.status);
        } else if (!r.tail.empty()) {
            const std::string out = testing_support::read_file(dir / ("C" + name + ".OUT"));
            const std::string err = testing_support::read_file(dir / ("C" + name + ".ERR"));
            if (!commands::matches(out, r.output, "\r\n")) {
                problem = "output " + cases::shown(out) + ", not " + cases::shown(r.output);
            } else if (!commands::matches(err, r.errors, "\r\n")) {
                problem = "errors " + cases::shown(err) + ", not " + cases::shown(r.errors);
            }
        } else if (r.file) {
            std::string out = testing_support::read_file(dir / ("C" + name + ".OUT"));
            if (out != r.output) {
                problem = "output " + cases::shown(out) + ", not " + cases::shown(r.output);
            }
        }
        if (!problem.empty()) {
            std::printf("C%s (%s, mode %c): %s\n", name.c_str(), r.what.c_str(), r.mode,
                        problem.c_str());
            ++failed;
        }
    }
    std::printf("%zu passed, %d failed\n", runs.size() - static_cast<std::size_t>(failed), failed);
    return failed == 0 ? 0 : 1;
}
