// Fuzz target for the JSON form of the progress record ("farm save from-json"). Besides "never
// crash, hang or run out of memory" (deep nesting included) it checks that a refusal says why,
// and that an accepted record writes out as a save file and as JSON that both read back as the
// same record.

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "state/save_file.h"
#include "state/save_json.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "save_json_fuzz: %s: %s\n", what, detail.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const save::PlayerDataReadResult read = save::PlayerDataFromJsonText(text);
    if (!read) {
        if (read.error.empty())
            Fail("a refused input", "no error message");
        return 0;
    }
    std::string error;
    const std::vector<std::uint8_t> file = save::SerializePlayerData(*read.playerData, &error);
    if (file.empty())
        Fail("an accepted record is not written", error);
    const save::PlayerDataReadResult back = save::ReadPlayerData(file);
    if (!back)
        Fail("the save file of an accepted record does not read back", back.error);
    if (save::SerializePlayerData(*back.playerData) != file)
        Fail("the save file of an accepted record reads back as another record", "");
    // JSON floats always read back finite, so the record prints as JSON.
    const std::string json = save::PlayerDataToJsonText(*read.playerData);
    const save::PlayerDataReadResult again = save::PlayerDataFromJsonText(json);
    if (!again)
        Fail("the record's own JSON does not read back", again.error);
    if (save::SerializePlayerData(*again.playerData) != file)
        Fail("the record's own JSON reads back as another record", json);
    if (save::PlayerDataToJsonText(*again.playerData) != json)
        Fail("the record's JSON prints differently the second time", json);
    return 0;
}
