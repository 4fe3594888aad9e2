// Fuzz target for the tuners' CSV reader (dataReader::readText), which reads gains files and the
// statistics files of both tuners (a twiddle statistics file is a gains file; a genetic one has
// its fitness before the genes). Besides "never crash, hang or run out of memory" it checks that
// a refusal says why without echoing control bytes, and that what is accepted is a table of
// finite numbers that writes out and reads back the same.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "tuning/data_reader.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "gains_file_fuzz: %s: %s\n", what, detail.c_str());
    std::abort();
}

bool printable(const std::string& text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const dataReader::Result r = dataReader::readText(text, "fuzz");
    if (r.outcome == dataReader::Outcome::Missing)
        Fail("a text read as a missing file", "");
    if (r.outcome == dataReader::Outcome::Unreadable) {
        if (r.error.empty())
            Fail("a refused input", "no error message");
        if (!printable(r.error))
            Fail("a control byte reaches the message", r.error);
        if (!r.rows.empty())
            Fail("a refused input", "rows came back");
        return 0;
    }
    if (r.rows.empty() || r.rows.size() > 2)
        Fail("an accepted table", std::to_string(r.rows.size()) + " rows");
    const std::size_t n = r.rows[0].size();
    if (n == 0)
        Fail("an accepted table", "no values");
    for (const auto& row : r.rows) {
        if (row.size() != n)
            Fail("an accepted table", "rows of different lengths");
        for (const float v : row)
            if (!std::isfinite(v))
                Fail("an accepted table", "a value that is not finite");
    }
    const std::size_t gains = r.gains().size();
    if (gains != n && gains + 1 != n)
        Fail("the gains of a table", std::to_string(gains) + " of " + std::to_string(n));
    // Written the way the tuners write (every field followed by ", "), it reads back the same.
    std::string again = "h, \n";
    for (const auto& row : r.rows) {
        for (const float v : row)
            again += engine::formatFloat(v) + ", ";
        again += "\n";
    }
    const dataReader::Result back = dataReader::readText(again, "again");
    if (!back.found())
        Fail("its own table does not read back", back.error);
    if (back.rows.size() != r.rows.size())
        Fail("its own table reads back", "another number of rows");
    for (std::size_t k = 0; k < r.rows.size(); ++k)
        if (std::memcmp(back.rows[k].data(), r.rows[k].data(), n * sizeof(float)) != 0)
            Fail("its own table reads back", "other values");
    return 0;
}
