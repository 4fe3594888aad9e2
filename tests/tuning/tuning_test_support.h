#pragma once
// Small helpers of the tuning tests: a world whose desktop folder is a fresh folder of the
// test's own, and file reading.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/core/world.h"

namespace tuningtest {

/// A folder of its own for the running test, removed again at the end.
class ScratchFolder {
public:
    ScratchFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/')
                c = '_';
        static int made = 0;
        m_path = std::filesystem::temp_directory_path() /
                 ("farm-tuning-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~ScratchFolder() { std::filesystem::remove_all(m_path); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::string str() const { return m_path.string(); }

private:
    std::filesystem::path m_path;
};

inline std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeText(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

inline engine::WorldSettings quietSettings(const std::string& desktop) {
    engine::WorldSettings s;
    s.folders = engine::AppFolders::under("/nonexistent-tuning-test-root");
    s.folders.desktop = desktop;
    s.logEcho = false;
    s.logCapture = true;
    return s;
}

/// Captured log lines containing `text`.
inline int countLines(engine::World& world, std::string_view text) {
    int n = 0;
    for (const engine::LogLine& line : world.log().lines())
        if (line.text.find(text) != std::string::npos)
            ++n;
    return n;
}

} // namespace tuningtest
