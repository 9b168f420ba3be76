// Instances that several tests build, as text.
#pragma once

#include <string>

namespace testing_support {

// `groups` groups, group g holding g and g + 1, from 1 to groups + 1: the
// longest route, answered groups - 1.
inline std::string chain(int groups) {
    std::string text = "5 " + std::to_string(groups);
    for (int g = 1; g <= groups; ++g) {
        text += " 2 " + std::to_string(g) + " " + std::to_string(g + 1);
    }
    return text + " 1 " + std::to_string(groups + 1) + "\n";
}

// One group of all 256 elements, from 3 to 7: answered 0.
inline std::string one_full_group() {
    std::string text = "5 1 256";
    for (int e = 0; e < 256; ++e) {
        text += " " + std::to_string(e);
    }
    return text + " 3 7\n";
}

} // namespace testing_support
