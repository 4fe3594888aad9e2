// Fuzz target for the statistics files as the tuners write and read them: the input's bytes
// are taken as a column count, column names and float values (any bits, NaN and infinities
// included); dataSaver writes the table and dataReader reads it back. Finite values come back
// bit for bit (the sign of zero included); a value that is not finite is refused with the line
// and field it stands in. Also a name with a NUL byte or a ".." part is never written.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tuning/data_reader.h"
#include "tuning/data_saver.h"
#include "tuning/experiment_path.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "statistics_file_fuzz: %s: %s\n", what, detail.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const std::size_t columns = 1 + data[0] % 32;
    const std::size_t rows = 1 + data[1] % 2;
    data += 2;
    size -= 2;
    // A name for the file from the bytes up to the first 0xff: it must be refused when it
    // could leave the folder or be cut by a NUL.
    std::string name;
    while (size > 0 && *data != 0xff && name.size() < 64) {
        name.push_back(static_cast<char>(*data));
        ++data;
        --size;
    }
    if (size > 0) {
        ++data;
        --size;
    }
    std::string error;
    if (const auto path = experimentFilePath("/desktop", name, &error)) {
        const std::string text = path->string();
        if (text.find('\0') != std::string::npos)
            Fail("a name with a NUL byte", error);
        for (const auto& part : std::filesystem::path(text))
            if (part == "..")
                Fail("a name leaves the folder", text);
    } else if (error.empty()) {
        Fail("a refused name", "no error message");
    }

    std::vector<std::vector<float>> values(rows, std::vector<float>(columns, 0.0f));
    for (auto& row : values)
        for (float& v : row)
            if (size >= sizeof v) {
                std::memcpy(&v, data, sizeof v);
                data += sizeof v;
                size -= sizeof v;
            }
    std::vector<std::string> names;
    for (std::size_t c = 0; c < columns; ++c)
        names.push_back("Attr" + std::to_string(c + 1));
    dataSaver table("fuzz", names);
    for (const auto& row : values)
        if (!table.addLine(row))
            Fail("a row of the table's width", "refused");
    const dataReader::Result back = dataReader::readText(table.text(), "fuzz");

    for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t c = 0; c < columns; ++c)
            if (!std::isfinite(values[r][c])) {
                if (back.found())
                    Fail("a value that is not finite", "read back");
                const std::string where =
                    "line " + std::to_string(r + 2) + ": field " + std::to_string(c + 1);
                if (back.error.find(where) == std::string::npos)
                    Fail("the refusal names the first value that is not finite", back.error + " / " + where);
                return 0;
            }
    if (!back.found())
        Fail("a table of finite values", back.error);
    if (back.rows.size() != rows)
        Fail("a table of finite values", "another number of rows");
    for (std::size_t r = 0; r < rows; ++r)
        if (back.rows[r].size() != columns ||
            std::memcmp(back.rows[r].data(), values[r].data(), columns * sizeof(float)) != 0)
            Fail("a table of finite values", "other values");
    return 0;
}
