/*
 * Gives a test its own folder, so that files of tests running side by side cannot meet.
 */
#pragma once
// A fresh temporary folder for a test of the terminal platform's files, removed afterwards.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace tessel {

class TerminalTestFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "tessel-XXXXXX").string();
        // mkdtemp puts the real name into the pattern itself, so the string must be writable and
        // is read only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    // A class that overrides this must call it, or the folder stays.
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }
    static std::string contents(const std::string& file) {
        // A missing file reads as empty text.
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void write_file(const std::string& file, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text can be read back at
        // once.
        std::ofstream(file, std::ios::binary) << text;
    }

    std::filesystem::path folder_;
};

} // namespace tessel
