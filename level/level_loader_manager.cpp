/*
 * Turns the level chosen in GameConstants into a running one. Enabling it either activates a
 * hand-placed level or checks the choice against the progress record, instantiates the stored
 * template and keeps references to its root and its LevelManager. A failure while creating is
 * logged and scheduled into ReturnToMenu, with both references left untouched. The level later
 * comes back here through CropFor to find its crop object.
 */
#include "level/level_loader_manager.h"

#include <memory>

#include "level/hud_menu_manager.h"
#include "level/level_manager.h"
#include "level/level_record.h"
#include "menus/level_selection_menu_manager.h"
#include "meta/analytics_reporter.h"
#include "platform/core/template.h"
#include "platform/core/world.h"
#include "platform/visual/resources.h"
#include "state/game_constants.h"
#include "state/player_data.h"

std::string LevelTemplateName(int number) {
    return "Level (" + std::to_string(number) + ")";
}

void LevelLoaderManager::onEnable() {
    if (testingMode) {
        // levelNumber counts from 1, so 1 picks levels[0]. With 0, or a number past the end of the
        // list, placed becomes null and the error below is logged instead of an index being used
        // out of range.
        const int index = levelNumber - 1;
        LevelManager* placed = index >= 0 && static_cast<std::size_t>(index) < levels.size()
                                   ? levels[static_cast<std::size_t>(index)].get()
                                   : nullptr;
        if (placed == nullptr) {
            world().log().error("LevelLoaderManager on \"" + object().path() +
                                "\" in testing mode has no level " + std::to_string(levelNumber) +
                                " (it has " + std::to_string(levels.size()) + ")");
            // Testing mode ends here without creating a level or going back to the menu.
            return;
        }
        placed->object().setActive(true);
        return;
    }
    CreateLevel();
}

void LevelLoaderManager::CreateLevel() {
    const int position = GameConstants::currentlySelectedLevel;
    // The record and GameConstants count from 0, template names and messages from 1: position 4 is
    // level 5.
    const int n = position + 1;
    const std::string where = "LevelLoaderManager on \"" + object().path() + "\"";
    // Without a record these checks are skipped, and the template alone decides whether the level
    // can start.
    if (const PlayerData* record = LiveRecord()) {
        const int map = GameConstants::currentlySelectedMap;
        const bool hasMap = record->maps && map >= 0 && static_cast<std::size_t>(map) < record->maps->size();
        if (hasMap) {
            // A record from before the map grew: its missing levels are neither offered nor read.
            const Map& m = (*record->maps)[static_cast<std::size_t>(map)];
            const int routes = m.routes ? static_cast<int>(m.routes->size()) : 0;
            const auto& resources = world().service<engine::Resources>();
            // Counts from 1 up to the first gap: with levels 1, 2 and 4 stored, the count is 2.
            int templates = 0;
            while (resources.has<engine::Template>(LevelTemplateName(templates + 1)))
                ++templates;
            // A report only, it does not stop the start. With 8 levels in the record and 10
            // templates it names levels 9 to 10; the chosen level is judged by the next test.
            if (routes < templates)
                world().log().error("Map " + std::to_string(map) + " \"" + m.mapName.value_or("") +
                                    "\" has " + std::to_string(routes) +
                                    " levels in the progress record, the scene \"" +
                                    world().scenes().activeSceneName() + "\" " + std::to_string(templates) +
                                    " level templates; levels " + std::to_string(routes + 1) + " to " +
                                    std::to_string(templates) + " are not offered");
        }
        if (!hasMap || FindLevel(*record, map, position) == nullptr) {
            std::string what = "the progress record has no map " + std::to_string(map);
            if (hasMap) {
                const Map& m = (*record->maps)[static_cast<std::size_t>(map)];
                what = "map " + std::to_string(map) + " \"" + m.mapName.value_or("") + "\" has " +
                       std::to_string(m.routes ? m.routes->size() : 0) + " levels, not a level " +
                       std::to_string(n);
            }
            world().log().error(where + " cannot start level " + std::to_string(n) + ": " + what);
            invoke<&LevelLoaderManager::ReturnToMenu>(0.0f);
            return;
        }
    }
    const std::string name = LevelTemplateName(n);
    const std::shared_ptr<engine::Template> stored =
        world().service<engine::Resources>().find<engine::Template>(name);
    // A template that is stored but empty is refused like a missing one, before instantiate is
    // called.
    if (stored == nullptr || stored->empty()) {
        world().log().error(where + " cannot start level " + std::to_string(n) +
                            ": there is no level template \"" + name + "\" in the scene \"" +
                            world().scenes().activeSceneName() + "\"");
        invoke<&LevelLoaderManager::ReturnToMenu>(0.0f);
        return;
    }
    engine::Object& root = stored->instantiate(world());
    LevelManager* manager = root.getComponent<LevelManager>();
    if (manager == nullptr) {
        world().log().error(where + " cannot start level " + std::to_string(n) + ": the template \"" + name +
                            "\" has no LevelManager on its root");
        // The instance is already in the world at this point, so it has to be destroyed here or it
        // would stay behind without a manager.
        world().destroy(root);
        invoke<&LevelLoaderManager::ReturnToMenu>(0.0f);
        return;
    }
    // Set only after every check has passed. The objective panel reaches the running level through
    // currentLevel.
    level = engine::Ref<engine::Object>(&root);
    currentLevel = engine::Ref<LevelManager>(manager);
    Analytics(std::to_string(n));
}

void LevelLoaderManager::ReturnToMenu() {
    // Back to level selection, where the player chose the level.
    GameConstants::openLevels = true;
    if (HudMenuManager* hud = hudMenuManager.get()) {
        hud->LoadMainMenu();
        return;
    }
    world().log().error("LevelLoaderManager on \"" + object().path() +
                        "\" has no HUD; loading \"Menu\" directly");
    // This path goes around the HUD, so the time scale is put back to 1 here; otherwise a paused
    // or slowed clock would still be in force when the load begins.
    world().time().setTimeScale(1.0f);
    world().scenes().loadAsync("Menu");
}

void LevelLoaderManager::Analytics(std::string massage) {
    AnalyticsReporter* reporter = AnalyticsReporter::instance.get();
    if (reporter == nullptr)
        return;
    // The trailing space belongs to the name. Level 3 sends "level_start " with level_index "3",
    // then the secondary event "level_start 3".
    const std::string name = "level_start ";
    reporter->AddCustomEvent(name, {{"level_index", massage}});
    reporter->AddSecondaryEvent(name + massage);
}

engine::Object* LevelLoaderManager::CropFor(FieldType fieldType) const {
    // There is no default case, so a compiler can warn when a new FieldType is missing here.
    switch (fieldType) {
    case FieldType::Wheat:
        return wheatCrop.get();
    case FieldType::Corn:
        return cornCrop.get();
    case FieldType::pumpkin:
        return pumpkinCrop.get();
    case FieldType::Watermellon:
        return watermelonCrop.get();
    case FieldType::Mix:
        return mixCrop.get();
    }
    return nullptr;
}
