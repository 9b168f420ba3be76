// Reading back a suite that testgen wrote.
#pragma once

#include "deletion.h"
#include "program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace suite {

namespace fs = std::filesystem;
using testing_support::read_file;

using Folder = std::map<std::string, std::string>;

inline Folder contents(const fs::path& dir) {
    Folder files;
    for (const auto& entry : fs::directory_iterator(dir)) {
        files[entry.path().filename().string()] =
            entry.is_regular_file() ? read_file(entry.path()) : "(not a file)";
    }
    return files;
}

inline std::string name_of(int i) {
    return "Varns.test." + std::string(1, static_cast<char>('0' + i / 10)) +
           static_cast<char>('0' + i % 10);
}

// The bytes that a test file holds for `value`.
inline std::string file_for(std::int64_t value) {
    return std::to_string(value) + "\r\n" + std::to_string(plain_deletion(value)) + "\r\n";
}

// The files of the suite with these values, in ascending order.
inline Folder folder_for(const std::vector<std::int32_t>& values) {
    Folder files;
    for (std::size_t i = 0; i < values.size(); ++i) {
        files[name_of(static_cast<int>(i) + 1)] = file_for(values[i]);
    }
    return files;
}

// Checks a whole suite of 50 files, and returns its values in file order.
inline std::vector<std::int64_t> check_suite(const Folder& files) {
    std::vector<std::int64_t> values;
    for (int i = 1; i <= 50; ++i) {
        auto file = files.find(name_of(i));
        if (file == files.end()) {
            ADD_FAILURE() << name_of(i) << " is missing";
            continue;
        }
        std::int64_t value = std::strtoll(file->second.c_str(), nullptr, 10);
        EXPECT_EQ(file->second, file_for(value)) << file->first;
        EXPECT_GE(value, 10) << file->first;
        EXPECT_LE(value, 99999) << file->first;
        if (!values.empty()) {
            EXPECT_LT(values.back(), value) << file->first;
        }
        values.push_back(value);
    }
    return values;
}

} // namespace suite
