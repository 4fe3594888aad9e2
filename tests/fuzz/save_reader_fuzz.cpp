// Fuzz target for the save-file reader. Besides "never crash, hang or run out of memory" it checks
// that whatever the reader accepts writes out and reads back as the same record, through the save
// format and through JSON, and that the direct path agrees with the general reader.

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "state/canonical_reader.h"
#include "state/save_file.h"
#include "state/save_json.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "save_reader_fuzz: %s: %s\n", what, detail.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    // The direct path vouches for what it takes: the input is exactly the file of its record, and
    // the general reader reads the same record.
    if (const std::optional<PlayerData> direct = save::ReadCanonicalPlayerData(bytes)) {
        const std::vector<std::uint8_t> file = save::SerializePlayerData(*direct);
        if (file.size() > size || !std::equal(file.begin(), file.end(), data)) {
            Fail("the direct path took an input that is not its record's file", "");
        }
        const save::PlayerDataReadResult general = save::ReadPlayerDataAnyLayout(bytes);
        if (!general) {
            Fail("the direct path took an input that the general reader refuses", general.error);
        }
        if (save::SerializePlayerData(*general.playerData) != file) {
            Fail("the two readers read different records", "");
        }
    }
    const save::PlayerDataReadResult read = save::ReadPlayerData(bytes);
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
