// The host side of grpdist's DOS tests. "prepare plan DIR" writes, for
// every run that DOSBox is to make, the input CNNN.IN and a line of
// LIST.TXT for dos/driver.cpp; "prepare check DIR" compares the outputs
// CNNN.OUT and STATUS.TXT that the runs left with what was expected. The
// runs are the shared cases, each with whole reads and with reads of one
// byte, some with output to a character device, and the events that only
// DOS has, played by the driver.
#include "cases.h"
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
    std::string input;  // standard input
    int status;         // the exit status
    bool file;          // whether standard output is a file, to compare
    std::string output; // what it must hold then
    std::string what;   // for messages
};

std::vector<Run> plan() {
    std::vector<Run> runs;
    const auto all = cases::load(GRPDIST_CASES);
    for (const auto& c : all) {
        const std::string where = "line " + std::to_string(c.line);
        runs.push_back({'f', c.input, c.status, true, c.output, where});
        runs.push_back({'o', c.input, c.status, true, c.output, where + ", reads of one byte"});
        // With output to a device, the line is written at its end.
        runs.push_back({'n', c.input, c.status, false, "", where + ", output to NUL"});
    }
    // And a few on the screen.
    for (std::size_t i = 0; i < 3 && i < all.size(); ++i) {
        runs.push_back({'C', all[i].input, all[i].status, false, "",
                        "line " + std::to_string(all[i].line) + ", output to CON"});
    }
    const std::string chain = "5 3 2 1 2 2 2 3 2 3 4 1 4";
    runs.push_back({'b', chain, 255, true, "", "a keyboard break while reading"});
    runs.push_back({'c', chain, 152, true, "Runtime error 152 at 0001:0034.\r\n",
                    "a critical error (2) while reading"});
    runs.push_back({'h', chain, 167, true, "Runtime error 167 at 0001:0034.\r\n",
                    "a critical error (17, above 15) while reading"});
    runs.push_back({'z', chain, 150, true, "Runtime error 150 at 0001:0034.\r\n",
                    "a critical error (0, write-protected) while reading"});
    runs.push_back({'w', chain, 159, true, "Runtime error 159 at 0001:0230.\r\n",
                    "a critical error (9) while writing a file"});
    runs.push_back({'W', chain, 159, false, "", "a critical error (9) while writing to NUL"});
    runs.push_back({'s', chain, 39, true, "Runtime error 039 at 0001:0230.\r\n",
                    "a write that a full disk takes in part"});
    runs.push_back({'x', chain, 6, true, "Runtime error 006 at 0001:0034.\r\n",
                    "standard input closed: DOS's code for a bad handle"});
    return runs;
}

std::string number(std::size_t i) {
    char text[8];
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
        std::ofstream list(dir / "LIST.TXT", std::ios::binary);
        for (std::size_t i = 0; i < runs.size(); ++i) {
            std::ofstream(dir / ("C" + number(i) + ".IN"), std::ios::binary) << runs[i].input;
            list << number(i) << ' ' << runs[i].mode << "\r\n";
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
