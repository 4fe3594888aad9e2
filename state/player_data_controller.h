#pragma once
#include <string>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/world.h"
#include "state/data_container_player_data.h"
#include "state/player_data.h"

// Owns the one live progress record for the whole run: reads it from the save file when it is
// created (or builds it from the default data on the very first run) and writes it back whole
// on every Save(). The first controller stays across scene loads; a later one removes itself.
class PlayerDataController : public engine::Component {
public:
    static inline engine::Ref<PlayerDataController> instance;

    PlayerData playerData;
    engine::Ref<DataContainerPlayerData> defaultPlayerDataObject;
    const std::string fileName = "/GameState.Gd";

    void awake() override;

    void Load();
    void Save();
    void LoadSaveDeafultData();
    std::string ColorToHex(engine::Color32 colour) const;

    /// The save file's full path: the persistent data folder followed by fileName.
    std::string savePath() const;

private:
    const DefaultPlayerDataValues& defaults() const;

    // Why Save() writes nothing this run (a damaged save file that could not be kept aside).
    std::string m_saveRefused;
};
