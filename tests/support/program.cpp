#include "program.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

namespace testing_support {

namespace {

// Windows takes names in any case for the same; the tests never set two
// names that differ in case only, so they compare that way everywhere.
std::string name_of(const std::string& entry) {
    std::string name = entry.substr(0, entry.find('=', 1));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return name;
}

} // namespace

std::vector<std::string> environment(const std::vector<std::string>& changes,
                                     const char* const* inherited) {
    std::vector<std::string> vars;
    for (const auto& change : changes) {
        if (change.find('=') != std::string::npos) {
            vars.push_back(change);
        }
    }
    for (const char* const* e = inherited; *e != nullptr; ++e) {
        std::string name = name_of(*e);
        if (std::none_of(changes.begin(), changes.end(),
                         [&](const std::string& c) { return name_of(c) == name; })) {
            vars.emplace_back(*e);
        }
    }
    return vars;
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

} // namespace testing_support
