// Fuzz target for the save-file reader. Besides "never crash, hang or run out of memory" it checks
// that whatever the reader accepts writes out and reads back as the same record, through the save
// format and through JSON.

#include <cstdio>
#include <cstdlib>

#include "state/save_file.h"
#include "state/save_json.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "save_reader_fuzz: %s: %s\n", what, detail.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const save::PlayerDataReadResult read = save::ReadPlayerData(std::span<const std::uint8_t>(data, size));
    if (!read) {
        if (read.error.empty()) {
            Fail("a refused input", "no error message");
        }
        return 0;
    }
    const std::vector<std::uint8_t> written = save::SerializePlayerData(*read.playerData);
    const save::PlayerDataReadResult again = save::ReadPlayerData(written);
    if (!again) {
        Fail("our own file does not read back", again.error);
    }
    // Compared as bytes rather than records, so that NaN floats compare equal.
    if (save::SerializePlayerData(*again.playerData) != written) {
        Fail("our own file reads back as another record", "");
    }
    if (save::FindNonFiniteFloat(*read.playerData).empty()) {
        const save::PlayerDataReadResult json =
            save::PlayerDataFromJsonText(save::PlayerDataToJsonText(*read.playerData));
        if (!json) {
            Fail("the record's JSON does not read back", json.error);
        }
        if (save::SerializePlayerData(*json.playerData) != written) {
            Fail("the record's JSON reads back as another record", "");
        }
    }
    return 0;
}
