#include "content/game/splash_scene.h"

#include "ads/ads_manager.h"
#include "content/game/default_data.h"
#include "content/game/game_assets.h"
#include "content/game/game_content.h"
#include "content/game/menu_skin.h"
#include "content/game/menu_widgets.h"
#include "menus/splash_menu_manager.h"
#include "meta/analytics_reporter.h"
#include "meta/audio_manager.h"
#include "meta/quality_at_start.h"
#include "meta/turn_phone_panel.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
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
    createTurnPhonePanel(world, skin::iconName(skin::Icon::TurnPhone));

    engine::Object& canvasObject = engine::createCanvas(world, "Canvas");
    engine::Canvas& canvas = *canvasObject.getComponent<engine::Canvas>();
    canvas.setScaleMode(engine::CanvasScaleMode::Expand);
    canvas.setReferenceResolution({1280.0f, 720.0f});
    // The loading panel is the splash's background: it covers the screen from the first frame
    // on (a panel under it would only cost a slow phone's drawing time).
    const LoadingPanel panel = addLoadingPanel(canvasObject, {0.42f, 0.68f, 0.32f, 1.0f});
    // The game's title after the loading panel, so that it is drawn over it and stays in sight
    // while the menu loads.
    engine::Text& title = addText(canvasObject, "Title", centred({0, 150}, {900, 130}), "Farm", 110);
    title.setBold(true);
    title.setColor(engine::Color::white());
    title.setEffect(engine::TextEffect::Outline, {0.12f, 0.24f, 0.08f, 1.0f}, 3.0f);
    engine::Image& farmer =
        addPanel(canvasObject, "TitleIcon", centred({0, 262}, {96, 96}), engine::Color::white(),
                 world.service<engine::Sprites>().find(skin::iconName(skin::Icon::Farmer)));
    farmer.setPreserveAspect(true);
    farmer.setRaycastTarget(false);

    auto& splash = world.createObject("SplashMenuManager").addComponent<SplashMenuManager>();
    splash.delayInLoading = kSplashDelaySeconds;
    splash.menuLevelName = kMenuScene;
    splash.loadingMenu = panel.loadingMenu;
    splash.loadingSlider = panel.loadingSlider;
    splash.loadingProgressText = panel.loadingProgressText;
}

} // namespace content
