#include "state/player_data_controller.h"

#include <filesystem>

#include "platform/core/files.h"
#include "platform/core/folders.h"
#include "state/save_file.h"

void PlayerDataController::awake() {
    if (!engine::claimSingleton(instance, *this))
        return;
    Load();
}

const DefaultPlayerDataValues& PlayerDataController::defaults() const {
    static const DefaultPlayerDataValues none;
    if (const DataContainerPlayerData* d = defaultPlayerDataObject.get())
        return *d;
    return none;
}

std::string PlayerDataController::savePath() const {
    return world().folders().persistentData + fileName;
}

void PlayerDataController::Load() {
    const std::string path = savePath();
    // Read, and moved aside when damaged, through a symbolic link: a save kept elsewhere stays
    // linked. Anything that is not a file or a link to one is taken as it stands.
    const std::filesystem::path file = engine::replaceableFile(path, /*followLinks=*/true).value_or(path);
    // A save killed mid-write leaves its temporary file behind; a minute on, no save that is
    // still running (another copy of the game) can own it.
    engine::removeStaleTemporaryFiles(file);
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
        LoadSaveDeafultData();
        return;
    }
    engine::Log& log = world().log();
    log.info("Path " + path);
    std::string error;
    auto bytes = engine::readFileBytes(file, &error, save::kMaxSaveFileBytes);
    if (bytes) {
        save::PlayerDataReadResult result = save::ReadPlayerData(*bytes);
        if (result) {
            playerData = std::move(*result.playerData);
            return;
        }
        error = result.error;
    }
    // The file is there but cannot be read. Keep the player's bytes aside, under a name that
    // never replaces an earlier copy, and start over as on a first run.
    std::string moveError;
    const auto aside = engine::moveFileAside(file, &moveError);
    if (!aside) {
        log.error("Save file " + path + " cannot be read (" + error + ") and cannot be moved aside (" +
                  moveError + "); playing from the default data without saving over it");
        m_saveRefused =
            "the unreadable save file there could not be moved aside, and saving would destroy it";
        playerData = MakeFirstRunPlayerData(defaults());
        return;
    }
    log.error("Save file " + path + " cannot be read (" + error + "); kept it as " + aside->string() +
              " and started from the default data");
    LoadSaveDeafultData();
}

void PlayerDataController::LoadSaveDeafultData() {
    world().log().info("First Time in Database");
    if (!defaultPlayerDataObject)
        world().log().error("PlayerDataController on \"" + object().path() +
                            "\" has no default data wired; the first record has no farmers and no maps");
    playerData = MakeFirstRunPlayerData(defaults());
    Save();
}

void PlayerDataController::Save() {
    const std::string path = savePath();
    if (!m_saveRefused.empty()) {
        world().log().error("Progress not saved to " + path + ": " + m_saveRefused);
        return;
    }
    std::string error;
    const std::vector<std::uint8_t> bytes = save::SerializePlayerData(playerData, &error);
    // A save file kept elsewhere through a symbolic link stays linked: its target is replaced.
    std::optional<std::filesystem::path> target;
    if (!bytes.empty() && engine::ensureFolder(world().folders().persistentData, &error) &&
        (target = engine::replaceableFile(path, /*followLinks=*/true, &error)) &&
        engine::writeFileAtomically(*target, bytes, &error))
        return;
    world().log().error("Progress not saved to " + path + ": " + error);
}

std::string PlayerDataController::ColorToHex(engine::Color32 colour) const {
    return ::ColorToHex(colour.r, colour.g, colour.b, colour.a);
}
