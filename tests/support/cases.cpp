/*
 * Parses the test files into cases and suites, and hands the cases one by one to a runner's
 * callback. Text goes first through logical_lines, which joins continuations and keeps the number
 * of each starting line, so that fail can name the place in its exception. For cases, load then
 * walks one line with a single offset that strings moves past each run of quoted pieces. Suites
 * hold plain numbers and are read through a stream instead. In the other direction, shown writes
 * bytes in escapes that strings reads back.
 */
#include "cases.h"

#include "program.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace cases {

namespace {

[[noreturn]] void fail(const std::string& path, int line, const std::string& what) {
    throw std::runtime_error(path + ":" + std::to_string(line) + ": " + what);
}

// Takes digits of either case; -1 marks any other character, which the \x escape tests for.
int hex_value(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Reads the logical lines of a file: a line that starts with white space
// continues the one before it, and lines that start with "#" are comments.
std::vector<std::pair<int, std::string>> logical_lines(const std::string& path) {
    std::istringstream text(testing_support::read_file(path));
    if (text.str().empty()) {
        fail(path, 0, "cannot be read, or is empty");
    }
    std::vector<std::pair<int, std::string>> lines;
    std::string line;
    for (int number = 1; std::getline(text, line); ++number) {
        // Skipped before the continuation test, so a comment or empty line may stand between a
        // line and its continuation.
        if (line.empty() || line[0] == '#') {
            continue;
        }
        if (line[0] == ' ' || line[0] == '\t') {
            if (lines.empty()) {
                fail(path, number, "a continuation with nothing to continue");
            }
            // The leading white space is kept, so it parts the joined pieces; the entry keeps the
            // number of its first line.
            lines.back().second += line;
        } else {
            lines.emplace_back(number, line);
        }
    }
    return lines;
}

// Parses the quoted strings at `at` onwards, each perhaps followed by "*N",
// and returns their bytes end to end.
std::string strings(const std::string& path, int number, const std::string& line, std::size_t& at) {
    std::string bytes;
    for (;;) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) {
            ++at;
        }
        // The only way out without an exception: `at` is left on the first character that is
        // neither blank nor part of a string. With no string at all the result is empty.
        if (at == line.size() || line[at] != '"') {
            return bytes;
        }
        std::string piece;
        for (++at; at < line.size() && line[at] != '"'; ++at) {
            if (line[at] != '\\') {
                piece += line[at];
                continue;
            }
            // A backslash that ends the line becomes '?', which no case takes, so it is refused as
            // an unknown escape.
            char e = ++at < line.size() ? line[at] : '?';
            switch (e) {
            case 'r':
                piece += '\r';
                break;
            case 'n':
                piece += '\n';
                break;
            case 't':
                piece += '\t';
                break;
            case '\\':
                piece += '\\';
                break;
            case '"':
                piece += '"';
                break;
            case 'x': {
                int high = at + 1 < line.size() ? hex_value(line[at + 1]) : -1;
                int low = at + 2 < line.size() ? hex_value(line[at + 2]) : -1;
                if (high < 0 || low < 0) {
                    fail(path, number, "\\x needs two hex digits");
                }
                // For \x41 this is 4 * 16 + 1 = 65. The offset then moves to the second digit, and
                // the loop's own step passes it.
                piece += static_cast<char>(high * 16 + low);
                at += 2;
                break;
            }
            default:
                fail(path, number, std::string("unknown escape \\") + e);
            }
        }
        if (at == line.size()) {
            fail(path, number, "a string without its closing quote");
        }
        ++at;
        // The count covers this one piece only: "ab"*2 "c" gives ababc, and *0 drops the piece.
        std::size_t times = 1;
        if (at < line.size() && line[at] == '*') {
            std::size_t digits = 0;
            times = std::stoul(line.substr(at + 1), &digits);
            at += 1 + digits;
        }
        for (std::size_t i = 0; i < times; ++i) {
            bytes += piece;
        }
    }
}

} // namespace

// In `"5" read-error 5 -> 100 "x"`, the input is 5, the text before the arrow gives the fault and
// its code 5, and after the arrow come status 100 and output x.
std::vector<Case> load(const std::string& path) {
    std::vector<Case> all;
    for (const auto& [number, line] : logical_lines(path)) {
        Case c{number, "", {}, 0, ""};
        std::size_t at = 0;
        c.input = strings(path, number, line, at);
        // Searched from behind the input strings, so an arrow inside quoted input is not mistaken
        // for the separator.
        const std::size_t arrow = line.find("->", at);
        if (arrow == std::string::npos) {
            fail(path, number, "expected INPUT [FAULT [CODE]] -> STATUS OUTPUT");
        }
        std::istringstream fault(line.substr(at, arrow - at));
        std::string name;
        fault >> name;
        if (name == "clean") {
            c.clean = true;
            // Extraction at the end of the text leaves the string as it was, so without this a
            // lone "clean" would be looked up as a fault.
            name.clear();
            fault >> name;
        }
        if (!name.empty()) {
            static const std::pair<const char*, FaultKind> kinds[] = {
                {"read-error", FaultKind::read_error},
                {"write-error", FaultKind::write_error},
                {"device-write-error", FaultKind::device_write_error},
                {"critical-read", FaultKind::critical_read},
                {"critical-write", FaultKind::critical_write},
                {"break", FaultKind::keyboard_break},
                {"disk-full", FaultKind::disk_full}};
            const auto* kind = std::find_if(std::begin(kinds), std::end(kinds),
                                            [&](const auto& k) { return name == k.first; });
            if (kind == std::end(kinds)) {
                fail(path, number, "no such fault: " + name);
            }
            c.fault.kind = kind->second;
            // The code may be left out, and then stays 0.
            fault >> c.fault.code;
        }
        at = arrow;
        at += 2;
        std::size_t digits = 0;
        c.status = std::stoi(line.substr(at), &digits);
        at += digits;
        c.output = strings(path, number, line, at);
        // Also catches output written without quotes, since strings stops in front of it.
        if (line.find_first_not_of(" \t", at) != std::string::npos) {
            fail(path, number, "text after the output");
        }
        all.push_back(c);
    }
    return all;
}

std::map<std::uint64_t, std::vector<std::int32_t>> load_suites(const std::string& path) {
    std::map<std::uint64_t, std::vector<std::int32_t>> suites;
    for (const auto& [number, line] : logical_lines(path)) {
        std::istringstream words(line);
        std::uint64_t second = 0;
        char colon = 0;
        if (!(words >> second >> colon) || colon != ':') {
            fail(path, number, "expected SECONDS: VALUES");
        }
        std::vector<std::int32_t> values;
        for (std::int32_t v = 0; words >> v;) {
            values.push_back(v);
        }
        // The loop ends at the first failed read; eof tells running out of text from stopping at
        // something that is not a number.
        if (!words.eof() || values.size() != 50) {
            fail(path, number, "a suite is 50 values");
        }
        // A second that appears twice keeps its last suite.
        suites[second] = values;
    }
    return suites;
}

std::string shown(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string text = "\"";
    for (char ch : bytes) {
        // Unsigned, so that bytes from 128 up give valid indexes into the digits: byte 200 becomes
        // \xc8, from 12 and 8.
        auto c = static_cast<unsigned char>(ch);
        if (c == '\r') {
            text += "\\r";
        } else if (c == '\n') {
            text += "\\n";
        } else if (c == '"' || c == '\\') {
            text += '\\';
            text += ch;
        } else if (c < 32 || c > 126) {
            text += "\\x";
            text += digits[c / 16];
            text += digits[c % 16];
        } else {
            text += ch;
        }
    }
    return text + "\"";
}

int play_all(const std::string& path, const char* runner,
             const std::function<Played(const Case&)>& play) {
    // The whole file is parsed before the first case is played, so a malformed line stops the run
    // at the outset.
    const auto all = load(path);
    if (all.empty()) {
        fail(path, 0, "holds no case");
    }
    int played = 0;
    int unplayed = 0;
    for (const auto& c : all) {
        switch (play(c)) {
        case Played::yes:
            ++played;
            break;
        // Enters neither count, so the two need not add up to the number of cases.
        case Played::elsewhere:
            break;
        case Played::cannot:
            ++unplayed;
            break;
        }
    }
    std::printf("%s: %d cases with faults that it cannot bring about\n", runner, unplayed);
    return played;
}

} // namespace cases
