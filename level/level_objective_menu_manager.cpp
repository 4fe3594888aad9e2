/*
 * Fills the objective panel whenever it is enabled and starts the level from its play button. The
 * selected level position picks both the text and the picture. The text passes through the shared
 * description in GameConstants and is typed out by a tween that the panel keeps. Unset text or
 * image references are skipped silently.
 */
#include "level/level_objective_menu_manager.h"

#include "level/hud_menu_manager.h"
#include "level/level_loader_manager.h"
#include "level/level_manager.h"
#include "menus/menu_audio.h"
#include "platform/audio/audio_source.h"
#include "platform/core/world.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"
#include "state/game_constants.h"

void LevelObjectiveMenuManager::onEnable() {
    const int level = GameConstants::currentlySelectedLevel;
    // A negative level becomes a huge value in this cast, so both uses of `at` stand behind a
    // level >= 0 test.
    const auto at = static_cast<std::size_t>(level);
    if (level >= 0 && at < levelObjectives.objectives.size())
        GameConstants::currentlySelectedLevelDescription = levelObjectives.objectives[at];
    if (engine::Text* text = levelDescription.get()) {
        // A tween still running from an earlier enabling would go on writing into the same text,
        // so it is stopped before the text is cleared.
        typing.kill();
        text->setText("");
        typing = engine::tweenText(*text, GameConstants::currentlySelectedLevelDescription, 1.0f);
    }
    if (HudMenuManager* hud = hudMenu.get()) {
        if (engine::AudioSource* source = hud->getComponent<engine::AudioSource>()) {
            if (typingSound != nullptr)
                source->playOneShot(typingSound);
        } else {
            world().log().error("LevelObjectiveMenuManager: the HUD \"" + hud->object().path() +
                                "\" has no sound source for the typing sound");
        }
    }
    if (engine::Image* image = levelImage.get()) {
        if (level >= 0 && at < levelImagesprites.size())
            image->setSprite(levelImagesprites[at]);
        else
            world().log().error("LevelObjectiveMenuManager on \"" + object().path() +
                                "\" has no picture for level " + std::to_string(level + 1));
    }
}

void LevelObjectiveMenuManager::OnClick_Play() {
    PlayClickSound();
    const LevelLoaderManager* loader = levelLoaderManager.get();
    // currentLevel is unset when no level could be created; only the cut scene step is skipped
    // then.
    if (LevelManager* level = loader != nullptr ? loader->currentLevel.get() : nullptr)
        level->HideCinametics();
    if (HudMenuManager* hud = hudMenu.get())
        hud->StartLevel();
    else
        world().log().error("LevelObjectiveMenuManager on \"" + object().path() +
                            "\" has no HUD to start the level");
    object().setActive(false);
}
