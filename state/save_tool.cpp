#include "state/save_tool.h"

#include <exception>

#include <fmt/format.h>

#include "platform/core/files.h"
#include "state/save_file.h"
#include "state/save_json.h"

namespace save {

namespace {

// Bounds the memory of a conversion (the parsed tree takes several times the text). A record's
// JSON is about five times its save file, so this covers files far past any real save; the
// record read from it must still fit kMaxSaveFileBytes.
constexpr std::size_t kMaxJsonBytes = kMaxSaveFileBytes * 4;

int Fail(std::ostream& err, std::string_view command, std::string_view message) {
    err << "farm save " << command << ": " << message << '\n';
    return 1;
}

} // namespace

int SaveToJsonCommand(const std::string& file, std::ostream& out, std::ostream& err) {
    try {
        std::string error;
        const auto bytes = engine::readFileBytes(file, &error, kMaxSaveFileBytes);
        if (!bytes) {
            return Fail(err, "to-json", error);
        }
        const PlayerDataReadResult result = ReadPlayerData(*bytes);
        if (!result) {
            return Fail(err, "to-json",
                        fmt::format("{} is not a readable save file: {}", file, result.error));
        }
        const std::string nonFinite = FindNonFiniteFloat(*result.playerData);
        if (!nonFinite.empty()) {
            return Fail(
                err, "to-json",
                fmt::format("{}: {} is not a finite number, which JSON cannot hold", file, nonFinite));
        }
        const std::string json = PlayerDataToJsonText(*result.playerData);
        if (json.empty()) {
            return Fail(err, "to-json", fmt::format("{}: not enough memory to print it", file));
        }
        out << json;
        out.flush();
        if (!out) {
            return Fail(err, "to-json", "cannot write the output");
        }
        return 0;
    } catch (const std::exception& e) {
        return Fail(err, "to-json", fmt::format("{}: {}", file, e.what()));
    }
}

int SaveFromJsonCommand(const std::string& jsonFile, const std::string& saveFile, std::ostream& err) {
    try {
        std::string error;
        const auto text = engine::readFileText(jsonFile, &error, kMaxJsonBytes);
        if (!text) {
            return Fail(err, "from-json", error);
        }
        const PlayerDataReadResult result = PlayerDataFromJsonText(*text);
        if (!result) {
            return Fail(err, "from-json", fmt::format("{}: {}", jsonFile, result.error));
        }
        const std::vector<std::uint8_t> save = SerializePlayerData(*result.playerData, &error);
        if (save.empty()) {
            return Fail(err, "from-json", fmt::format("{} not written: {}", saveFile, error));
        }
        // Only a regular file or a new one: a FIFO, a device or a link there is not ours to replace.
        if (!engine::replaceableFile(saveFile, /*followLinks=*/false, &error) ||
            !engine::writeFileAtomically(saveFile, save, &error)) {
            return Fail(err, "from-json", error);
        }
        return 0;
    } catch (const std::exception& e) {
        return Fail(err, "from-json", fmt::format("{}: {}", jsonFile, e.what()));
    }
}

} // namespace save
