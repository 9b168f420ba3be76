#include "inputs.h"

#include <fstream>

namespace bench {

namespace {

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

} // namespace

bool write_input(const std::string& name, const std::filesystem::path& file) {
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
    } else if (name != "empty") {
        return false;
    }
    std::ofstream out(file, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

} // namespace bench
