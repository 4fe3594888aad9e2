// Fuzz target for the preferences file. Besides "never crash, hang or run out of memory" it checks
// that a refusal says why, and that whatever is accepted writes out and reads back as the same
// values and the same text.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/preferences.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "preferences_fuzz: %s: %s\n", what, detail.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto values = engine::Preferences::parseText(text, &error);
    if (!values) {
        if (error.empty())
            Fail("a refused input", "no error message");
        return 0;
    }
    const std::string written = engine::Preferences::formatText(*values);
    const auto again = engine::Preferences::parseText(written, &error);
    if (!again)
        Fail("our own file does not read back", error);
    if (*again != *values)
        Fail("our own file reads back as other values", written);
    if (engine::Preferences::formatText(*again) != written)
        Fail("our own file is written differently the second time", written);
    return 0;
}
