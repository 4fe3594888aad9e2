/*
 * Gives kit tests a world that reads and writes under a folder of its own, and the means to look
 * at what was written there. KitsTest joins the pieces: it makes the folder name, builds the world
 * on it and removes the folder after the test. A test that uses freshFolder without the class has
 * to remove the folder itself.
 */
#pragma once
// A world whose app folders live in a fresh temporary folder, removed afterwards.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/core/runner.h"
#include "platform/core/world.h"

namespace kitstest {

inline std::filesystem::path freshFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test name and process id keep tests that run in parallel apart. This must be called
    // while a test is running, since there is no current test info otherwise.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() /
        ("farm-kits-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    return root;
}

inline engine::WorldSettings settingsUnder(const std::filesystem::path& root) {
    engine::WorldSettings s;
    s.folders = engine::AppFolders::under(root.string());
    s.logEcho = false;
    s.logCapture = true;
    return s;
}

inline std::vector<std::string> readLines(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

inline std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

/// 2024-05-01 12:30:15.250 UTC.
inline std::chrono::system_clock::time_point sampleMoment() {
    using namespace std::chrono;
    return sys_days{year{2024} / May / 1} + hours{12} + minutes{30} + seconds{15} + milliseconds{250};
}

class KitsTest : public ::testing::Test {
protected:
    // Declaration order matters: the world is built from root, and the runner from the world.
    std::filesystem::path root = freshFolder();
    engine::World world{settingsUnder(root)};
    engine::HeadlessRunner run{world, 1.0f / 60.0f};

    void TearDown() override { std::filesystem::remove_all(root); }
};

} // namespace kitstest
