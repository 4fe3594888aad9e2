#pragma once
// Runs dronesim in the test's own process, with what it printed.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "commands.h"

namespace dronesimtest {

struct Run {
    int exitCode = 0;
    std::string out;
    std::string err;
    /// The last line printed on standard output.
    std::string lastLine() const {
        std::string s = out;
        while (!s.empty() && s.back() == '\n')
            s.pop_back();
        const auto nl = s.rfind('\n');
        return nl == std::string::npos ? s : s.substr(nl + 1);
    }
};

inline Run dronesim(const std::vector<std::string>& args) {
    std::vector<const char*> argv{"dronesim"};
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    Run r;
    r.exitCode = dronesimMain(static_cast<int>(argv.size()), argv.data());
    r.out = ::testing::internal::GetCapturedStdout();
    r.err = ::testing::internal::GetCapturedStderr();
    return r;
}

/// A folder of the running test's own, removed at the end.
class Scratch {
public:
    Scratch() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/')
                c = '_';
        m_path = std::filesystem::temp_directory_path() /
                 ("farm-dronesim-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~Scratch() { std::filesystem::remove_all(m_path); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }
    const std::filesystem::path& path() const { return m_path; }
    /// Names of the files in the folder, sorted.
    std::vector<std::string> files() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::recursive_directory_iterator(m_path))
            if (e.is_regular_file())
                out.push_back(std::filesystem::relative(e.path(), m_path).string());
        std::sort(out.begin(), out.end());
        return out;
    }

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

/// A gains file: a header, then `gains` joined by ", " with the trailing separator.
inline std::string gainsFileText(const std::vector<std::string>& header,
                                 const std::vector<std::string>& gains) {
    std::string s;
    for (const std::string& h : header)
        s += h + ", ";
    s += "\n";
    for (const std::string& g : gains)
        s += g + ", ";
    return s + "\n";
}

} // namespace dronesimtest
