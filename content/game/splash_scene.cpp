#include "content/game/splash_scene.h"

#include "ads/ads_manager.h"
#include "content/game/default_data.h"
#include "content/game/game_assets.h"
#include "content/game/game_content.h"
#include "content/game/map_pictures.h"
#include "content/game/menu_widgets.h"
#include "menus/splash_menu_manager.h"
#include "meta/analytics_reporter.h"
#include "meta/audio_manager.h"
#include "meta/quality_at_start.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "state/data_container_player_data.h"
#include "state/player_data_controller.h"

namespace content {

AudioManager& createGameAudioManager(engine::World& world) {
    return createAudioManager(world, AudioManagerSetup{.objectName = "AudioManager",
                                                       .menuMusicClip = clip::kMenuMusic,
                                                       .levelMusicClip = clip::kLevelMusic,
                                                       .clickClip = clip::kClick,
                                                       .musicVolume = 0.5f,
                                                       .clickVolume = 1.0f});
}

void buildSplashScene(engine::World& world) {
    engine::World::BuildScope scope(world);

    // The record comes first: every later object of the game reads it.
    engine::Object& data = world.createObject("PlayerDataController");
    auto& defaults = data.addComponent<DataContainerPlayerData>();
    static_cast<DefaultPlayerDataValues&>(defaults) = defaultPlayerData();
    auto& controller = data.addComponent<PlayerDataController>();
    controller.defaultPlayerDataObject = engine::Ref<DataContainerPlayerData>(defaults);
    data.addComponent<QualityAtStart>();

    // Before the splash, which starts the menu music through it.
    createGameAudioManager(world);
    world.createObject("AnalyticsReporter").addComponent<AnalyticsReporter>();
    world.createObject("AdsManager").addComponent<AdsManager>();

    engine::Object& canvasObject = engine::createCanvas(world, "Canvas");
    engine::Canvas& canvas = *canvasObject.getComponent<engine::Canvas>();
    canvas.setScaleMode(engine::CanvasScaleMode::ScaleWithScreenSize);
    canvas.setReferenceResolution({1280.0f, 720.0f});
    canvas.setMatchWidthOrHeight(0.5f);
    addPanel(canvasObject, "Background", engine::RectSpec::stretch(), {0.42f, 0.68f, 0.32f, 1.0f});
    addText(canvasObject, "Title", centred({0, 120}, {900, 120}), "Farm", 96);
    const LoadingPanel panel = addLoadingPanel(canvasObject, {0.42f, 0.68f, 0.32f, 1.0f});

    auto& splash = world.createObject("SplashMenuManager").addComponent<SplashMenuManager>();
    splash.delayInLoading = kSplashDelaySeconds;
    splash.menuLevelName = kMenuScene;
    splash.loadingMenu = panel.loadingMenu;
    splash.loadingSlider = panel.loadingSlider;
    splash.loadingProgressText = panel.loadingProgressText;
    // Behind the splash's opaque background, the menus' map pictures the cache lacks.
    world.createObject("PictureStudio").addComponent<PictureStudio>();
}

} // namespace content
