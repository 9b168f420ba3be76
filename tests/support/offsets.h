// Where grpdist must leave a regular file on standard input: where its
// reads of 128 bytes would have, however it reads the file. The cases are
// shared by the POSIX and the Windows runners, which hold both grpdist and
// the program that reads only as the solver asks to them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace offsets {

// The solver reads 128 bytes at a time, and whoever started it may read on
// from where it stopped ({ grpdist; cat; } < file). These say where such
// reads from `start` are once the byte at offset `needed` has been read,
// and where the one that meets a bad byte at `bad` begins.
constexpr std::size_t piece = 128;
inline std::size_t piece_end(std::size_t start, std::size_t needed, std::size_t size) {
    return std::min(start + ((needed - start) / piece + 1) * piece, size);
}
inline std::size_t piece_start(std::size_t start, std::size_t bad) {
    return start + (bad - start) / piece * piece;
}

// One group of 40000 values over two blocks of reading ahead, then more
// text; the instance ends after the last " 7 7".
inline std::string large_instance() {
    std::string text = "5 1 40000 ";
    for (int i = 0; i < 40000; ++i) {
        text += "7 ";
    }
    return text + "7 7" + std::string(200000, ' ') + "REST";
}

struct Case {
    const char* what;
    std::string text;
    std::size_t start;  // where standard input stands when grpdist starts
    std::size_t offset; // where it must stand when grpdist has ended
    int status;
    std::string output;
    long bad_from; // where reads fail (EIO), or -1; only a POSIX runner can
    // Whether only the first read that meets `bad_from` fails. grpdist's
    // own 128-byte reads then serve the rest, so that it answers where the
    // program that reads only 128 bytes at a time meets the failure.
    bool once = false;
};

// After the separator that ends the last number, rounded up to a whole
// piece, or at the end of the file; for a read that fails, where that
// read begins.
inline std::vector<Case> cases() {
    const std::string rest = std::string(300, ' ') + "REST";
    const std::string answer = "0\r\n";
    const std::string large = large_instance();
    const std::size_t large_end = large.rfind(" 7 7") + 4;
    const std::string block = "5 0 4 4" + std::string(65536 - 7, ' ');
    return {
        {"ends before a piece ends", "5 0 4 4" + rest, 0, piece_end(0, 7, 311), 0, answer, -1},
        {"last number ends with a piece", std::string(121, ' ') + "5 0 4 4" + rest, 0,
         piece_end(0, 128, 432), 0, answer, -1},
        {"ends in the second piece", std::string(125, ' ') + "5 0 4 4" + rest, 0,
         piece_end(0, 132, 436), 0, answer, -1},
        {"file ends first", "5 0 4 4", 0, 7, 0, answer, -1},
        {"input already read into", "xxxxx5 0 4 4" + rest, 5, piece_end(5, 12, 316), 0, answer, -1},
        {"a malformed number", "5 1 3 1 2 " + std::string(190, ' ') + "x" + rest, 0,
         piece_end(0, 201, 505), 106, "Runtime error 106 at 0001:00C5.\r\n", -1},
        {"too many groups", "5 101 1 1" + rest, 0, piece_end(0, 5, 313), 201,
         "Runtime error 201 at 0001:0062.\r\n", -1},
        {"a file of exactly one block", block, 0, piece_end(0, 7, block.size()), 0, answer, -1},
        {"many blocks", large, 0, piece_end(0, large_end, large.size()), 0, answer, -1},
        {"a bad region after the instance", large, 0, piece_end(0, large_end, large.size()), 0,
         answer, 100000},
        {"a bad region inside the instance", large, 0, piece_start(0, 70000), 5,
         "Runtime error 005 at 0001:00C5.\r\n", 70000},
        {"a short file whose end cannot be read", "5 1 2 1", 0, 7, 5,
         "Runtime error 005 at 0001:00C5.\r\n", 7},
        {"a block read that fails once", large, 0, piece_end(0, large_end, large.size()), 0, answer,
         70000, true},
        {"a first block read that fails once", large, 0, piece_end(0, large_end, large.size()), 0,
         answer, 100, true},
    };
}

// Where --check leaves the file: it reads on after the end value to the
// end, or to the first text there, and stops where a malformed number,
// too many groups or the end-of-file mark stops a run; there it leaves the
// file as a run does.
struct CheckCase {
    const char* what;
    std::string text;
    std::size_t offset;
    int status;
};
inline std::vector<CheckCase> check_cases() {
    const std::string rest = std::string(300, ' ') + "REST";
    const std::string clean = "5 0 4 4" + std::string(300, ' ');
    const std::string malformed = "5 1 3 1 2 " + std::string(190, ' ') + "x" + rest;
    const std::string marked = "5 1 1 1 " + std::string(150, ' ') + "\x1a" + rest;
    // Clean, and nothing written: the offset goes back at the end.
    const std::string ended = "5 0 4 4" + std::string(150, ' ') + "\x1a" + rest;
    return {
        {"a clean instance", clean, clean.size(), 0},
        {"a clean instance that an end-of-file mark ends", ended, piece_end(0, 157, ended.size()),
         0},
        {"text after the end value", "5 0 4 4" + rest + rest, piece_end(0, 307, 615), 1},
        {"a malformed number", malformed, piece_end(0, 201, malformed.size()), 1},
        {"too many groups", "5 101 1 1" + rest, piece_end(0, 5, 313), 1},
        {"an end-of-file mark", marked, piece_end(0, 159, marked.size()), 1},
    };
}

// grpdist <>file >&0: one open file as standard input and output. The
// answer goes where 128-byte reads left the file, right after what they
// consumed, over what stood there.
struct OneFile {
    std::string text;
    std::string after; // the file's bytes after the run
    std::size_t offset;
};
inline OneFile one_file() {
    std::string text = "5 3\r\n2 1 2\r\n2 2 3\r\n2 3 4\r\n1 4\r\n";
    for (int i = 1; i <= 20000; ++i) {
        text += std::to_string(i) + "\n";
    }
    return {text, text.substr(0, piece) + "2\r\n" + text.substr(piece + 3), piece + 3};
}

} // namespace offsets
