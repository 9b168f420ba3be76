/*
 * Builds each instance whole in memory, so input() can hand it to a caller or write_input() can
 * put it in a file. The text has a leading 5, the count of groups, each group's size and values,
 * then a start and an end value. groups() leaves those last two to input(); the other makers add
 * their own.
 */
#include "inputs.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace bench {

namespace {

// With 7, groups 7, 14 and so on to 98 hold all 256 values; with 1, every group does. The others
// hold only g and g + 1.
std::string groups(int full_every) {
    std::string all;
    for (int e = 0; e < 256; ++e) {
        all += (e > 0 ? " " : "") + std::to_string(e);
    }
    std::string text = "5 100\n";
    for (int g = 1; g <= 100; ++g) {
        text += (g % full_every == 0 ? "256 " + all
                                     : "2 " + std::to_string(g) + " " + std::to_string(g + 1)) +
                "\n";
    }
    return text;
}

// Neighbouring groups share a single value (1 2, then 2 3), so getting from 1 to 101 takes all 100
// groups.
std::string chain() {
    std::string text = "5 100";
    for (int g = 1; g <= 100; ++g) {
        text += " 2 " + std::to_string(g) + " " + std::to_string(g + 1);
    }
    return text + " 1 101\n";
}

// One group of `values` values from a fixed sequence, 0 to 999, 20 a line;
// the start and end values 1 and 2 both lie in it, so the answer is 0.
std::string one_group(long values) {
    std::string text = "5 1 " + std::to_string(values) + "\n";
    text.reserve(static_cast<std::size_t>(values) * 4 + 16);
    long x = 1;
    for (long i = 0; i < values; ++i) {
        x = (x * 75 + 74) % 65537;
        text += std::to_string(x % 1000);
        text += i % 20 == 19 ? '\n' : ' ';
    }
    return text + "1 2\n";
}

// 100 groups of `least` to `most` values each, taken modulo `range` from a
// fixed sequence, 20 a line, then a start and an end value.
std::string hundred_groups(long least, long most, long range) {
    std::string text = "5 100\n";
    long x = 1;
    const auto next = [&x] {
        x = (x * 75 + 74) % 65537;
        return x;
    };
    for (int g = 1; g <= 100; ++g) {
        // The first draw is 149, so bounds of 20 and 100 give 20 + 149 % 81 = 88 values.
        const long k = least + next() % (most - least + 1);
        text += std::to_string(k) + "\n";
        for (long i = 0; i < k; ++i) {
            // 65537 is 1 modulo 256, so a range of 256 yields x % 256; with 100000, x = 11249
            // yields 25713. The product can pass 2^31, so long must be wider than 32 bits.
            text += std::to_string(next() * 65537 % range);
            text += i % 20 == 19 || i == k - 1 ? '\n' : ' ';
        }
    }
    return text + "7 250\n";
}

} // namespace

std::string input(const std::string& name) {
    std::string text;
    if (name == "chain") {
        text = chain();
    } else if (name == "sevenths") {
        text = groups(7) + "1 101\n";
    } else if (name == "full") {
        text = groups(1) + "1 2\n";
    } else if (name == "large") {
        text = one_group(3000000);
    } else if (name == "huge") {
        text = one_group(26000000);
    } else if (name == "typical") {
        text = hundred_groups(20, 100, 256);
    } else if (name == "largest") {
        text = hundred_groups(1000, 1000, 100000);
    } else if (name == "clean") {
        text = hundred_groups(1650, 1650, 256);
    } else if (name == "sample") {
        std::ifstream sample(SAMPLE, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(sample), {});
    } else if (name != "empty") {
        throw std::invalid_argument("no input " + name);
    }
    return text;
}

bool write_input(const std::string& name, const std::filesystem::path& file) {
    std::string text;
    try {
        // The text is made before the file is opened, so an unknown name neither creates nor
        // truncates it.
        text = input(name);
    } catch (const std::invalid_argument&) {
        return false;
    }
    std::ofstream out(file, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

} // namespace bench
