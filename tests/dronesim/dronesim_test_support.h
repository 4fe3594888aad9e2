#pragma once
// Runs dronesim in the test's own process, with what it printed.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "commands.h"
#include "tests/support/scratch_folder.h"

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

using Scratch = testsupport::ScratchFolder;
using testsupport::readText;
using testsupport::writeText;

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
