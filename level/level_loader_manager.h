#pragma once
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "state/enums.h"

class HudMenuManager;
class LevelManager;

// The level scene's loader: creates the level chosen in level selection from the stored
// template "Level (n)" (n = position + 1) and reports its start. Level scenes register their
// own ten templates (engine::Resources, kind engine::Template) when they are built, since the
// name does not say the map. A level that cannot start (no template, no such level in the
// record, no LevelManager on the template's root) is logged and the game returns to the
// main menu's level selection.
class LevelLoaderManager : public engine::Component {
public:
    engine::Ref<HudMenuManager> hudMenuManager;
    /// Levels placed by hand, used only in testing mode.
    std::vector<engine::Ref<LevelManager>> levels;
    /// Activates levels[levelNumber - 1] instead of creating a level.
    bool testingMode = false;
    engine::Ref<engine::Object> wheatCrop;
    engine::Ref<engine::Object> cornCrop;
    engine::Ref<engine::Object> pumpkinCrop;
    engine::Ref<engine::Object> watermelonCrop;
    engine::Ref<engine::Object> mixCrop;
    /// The level created (wired by hand in testing mode).
    engine::Ref<LevelManager> currentLevel;
    /// 1-based number of the hand-placed level of testing mode.
    int levelNumber = 1;

    void onEnable() override;

    /// Reports "level_start " with "level_index" = `massage`.
    void Analytics(std::string massage);
    /// The scene's crop object for a field type (null for a value outside the enumeration).
    engine::Object* CropFor(FieldType fieldType) const;
    /// The created level's root object.
    engine::Object* Level() const { return level.get(); }

private:
    void CreateLevel();
    void ReturnToMenu();
    engine::Ref<engine::Object> level;
};

/// "Level (" n ")": the stored template of level number n (from 1).
std::string LevelTemplateName(int number);
