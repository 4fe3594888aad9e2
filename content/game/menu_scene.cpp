/*
 * Builds the object tree of the main menu. buildMenuScene adds the navigator, MainMenuManager, to
 * the canvas and passes it to one builder per screen, to the top bar and to the popups. The screen
 * and top-bar builders create their widgets, add a manager component and store references to the
 * widgets in its fields, so the managers find their widgets through these references. The builders
 * return the screens and popups, which go into the navigator's lists. Order matters: the navigator
 * comes before the screens, the popup frames before their contents, and the captions are localised
 * once the canvas is filled.
 */
#include "content/game/menu_scene.h"

#include <array>
#include <string>

#include "content/game/default_data.h"
#include "content/game/farmer_showroom.h"
#include "content/game/game_assets.h"
#include "content/game/map_pictures.h"
#include "content/game/menu_captions.h"
#include "content/game/menu_popups.h"
#include "content/game/menu_skin.h"
#include "content/game/menu_widgets.h"
#include "content/game/menu_words.h"
#include "content/game/tall_screen_layout.h"
#include "menus/farmer_selection_menu_manager.h"
#include "menus/level_selection_menu_manager.h"
#include "menus/level_ui_button.h"
#include "menus/main_menu_manager.h"
#include "menus/map_selection_menu_manager.h"
#include "menus/menu_audio.h"
#include "menus/scene_loading.h"
#include "menus/start_menu_manager.h"
#include "menus/top_bar_menu_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/kits/cross_promotion.h"
#include "platform/os/url_opener.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_skin.h"
#include "platform/visual/camera.h"
#include "platform/visual/light.h"
#include "platform/visual/material.h"
#include "platform/visual/mesh_renderer.h"
#include "platform/visual/resources.h"

using engine::Color;
using engine::Object;
using engine::RectSpec;
using engine::Vec2;
using engine::Vec3;
using engine::World;

namespace content {

namespace {

// Also the colour passed to skin::textOn for prices drawn on such buttons, so a change of button
// colour carries over to their text.
const Color kButton = skin::colour::secondary;
const Color kButtonMain = skin::colour::primary;
const Color kBar{0.1f, 0.22f, 0.09f, 0.88f};
const Color kStrip{0.0f, 0.0f, 0.0f, 0.3f};
const Color kDescriptionCard{0.1f, 0.18f, 0.09f, 0.92f};
using skin::Icon;

/// A rectangle of `size` hung at `anchor` of its parent (fractions), its centre `position`
/// from there.
RectSpec hung(Vec2 anchor, Vec2 position, Vec2 size) {
    // Both anchors are the same point, so sizeDelta is the full size and not a difference from the
    // parent. For example, the Play button at anchor {1, 0}, position {-164, 74} and size {280,
    // 104} ends 164 - 140 = 24 units from the right edge and 74 - 52 = 22 above the bottom.
    return RectSpec{
        .anchorMin = anchor, .anchorMax = anchor, .anchoredPosition = position, .sizeDelta = size};
}

/// A text over the 3D view: white with a dark outline, on whatever lies behind.
engine::Text& overTheView(engine::Text& text) {
    // Changes the text in place and returns the same reference, so that a call can wrap addText
    // and be stored at once, as the map name is.
    text.setColor(Color::white());
    text.setBold(true);
    text.setEffect(engine::TextEffect::Outline, {0.05f, 0.1f, 0.04f, 0.9f}, 2.0f);
    return text;
}

// Lets the compiler deduce the type when a widget or component is stored in a manager's reference
// field.
template <class T>
engine::Ref<T> ref(T& target) {
    return engine::Ref<T>(target);
}

std::shared_ptr<const engine::Sprite> picture(World& world, const std::string& name) {
    return world.service<engine::Sprites>().find(name);
}

/// A screen: the whole canvas below the top bar, hidden until the navigator shows it. No
/// graphic of its own, so that the drag area beneath takes the pointer where no widget is.
Object& addScreen(Object& screens, std::string name) {
    // The anchors stretch over the parent. The height of -80 makes the screen 80 units shorter
    // than the canvas, and the shift of -40 moves its centre down by half of that, so the bottom
    // edge stays put and the top drops by 80. At a canvas height of 720 the screen covers 0 to
    // 640. The 80 has to match the height of the bar in buildTopBar.
    Object& screen = engine::createUiObject(
        screens, std::move(name),
        RectSpec{
            .anchorMin = {0, 0}, .anchorMax = {1, 1}, .anchoredPosition = {0, -40}, .sizeDelta = {0, -80}});
    screen.setActive(false);
    return screen;
}

// Creates the bar with its manager and links the two managers both ways: the bar gets the
// navigator for its buttons, and the navigator gets the bar.
void buildTopBar(Object& canvas, MainMenuManager& nav) {
    // The pivot at the top edge makes the bar hang down from the top of the canvas, 80 units high,
    // which is the strip addScreen leaves free.
    engine::Image& bar = addPanel(
        canvas, "TopBar",
        RectSpec{.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .sizeDelta = {0, 80}}, kBar);
    Object& o = bar.object();
    auto& top = o.addComponent<TopBarMenuManager>();
    top.mainMenuMenu = ref(nav);
    top.moreGamesUrl = developerPageUrl();

    // The pivot sits on the same edge as the anchor, so a position gives the gap to the widget's
    // near edge and not to its centre. BackButton at 24 with a width of 150 ends at 174, and the
    // cash plate starts at 194.
    const RectSpec left{.anchorMin = {0, 0.5f}, .anchorMax = {0, 0.5f}, .pivot = {0, 0.5f}};
    const RectSpec right{.anchorMin = {1, 0.5f}, .anchorMax = {1, 0.5f}, .pivot = {1, 0.5f}};
    // Takes the rectangle by value, so left and right stay unchanged as templates for the next
    // widget.
    auto at = [](RectSpec rect, Vec2 position, Vec2 size) {
        rect.anchoredPosition = position;
        rect.sizeDelta = size;
        return rect;
    };
    // The click operation is given as a string of class and method on the target component, so the
    // compiler does not check it against the class.
    addButtonIcon(addButton(o, "BackButton", at(left, {24, 0}, {150, 50}), "Back", kButton, top,
                            "TopBarMenuManager.OnClick_Back"),
                  Icon::Back);
    // The plate covers 194 to 424 from the left edge. The coin (200 to 240) and the amount (248 to
    // 418) are siblings laid over it, not its children, so moving the plate means moving all
    // three.
    addCard(o, "CashPlate", at(left, {194, 0}, {230, 48}), {0, 0, 0, 0.35f});
    addPanel(o, "CashIcon", at(left, {200, 0}, {40, 40}), Color::white(),
             picture(o.world(), skin::iconName(Icon::Coin)))
        .setRaycastTarget(false);
    engine::Text& cash =
        addText(o, "CashText", at(left, {248, 0}, {170, 48}), "0", 30, engine::TextAnchor::MiddleLeft);
    cash.setColor(Color::white());
    cash.setBold(true);
    top.cashText = ref(cash);
    // Placed from the right edge past the settings button: that one takes 24 to 194, and a gap of
    // 10 gives 204.
    addButtonIcon(addButton(o, "MoreGamesButton", at(right, {-204, 0}, {220, 50}), "More Games", kButton, top,
                            "TopBarMenuManager.OnClick_MoreGames"),
                  Icon::Store);
    addButtonIcon(addButton(o, "SettingsButton", at(right, {-24, 0}, {170, 50}), "Settings", kButton, top,
                            "TopBarMenuManager.OnClick_OpenSettings"),
                  Icon::Gear);
    nav.topBarMenu = ref(top);
}

// Fills the start screen through one local helper, which adds the class name to the operation,
// binds the button to the start manager and sets the icon.
Object& buildStartMenu(Object& screens, MainMenuManager& nav) {
    Object& screen = addScreen(screens, "StartMenu");
    auto& start = screen.addComponent<StartMenuManager>();
    start.mainMenuMenu = ref(nav);
    // The side columns and the corner buttons hang from the screen's edges, so that a wide
    // phone keeps the middle free for the farmer.
    auto button = [&](const char* name, RectSpec place, const char* caption, Color colour,
                      const char* operation, Icon icon) -> engine::Button& {
        // The button is returned because some callers go on with it: Play enlarges its label, Spin
        // carries the badge and Rate Us replaces its caption.
        engine::Button& b = addButton(screen, name, place, caption, colour, start,
                                      std::string("StartMenuManager.") + operation);
        addButtonIcon(b, icon);
        return b;
    };
    button("FarmerSelectionButton", hung({0, 0}, {154, 66}, {260, 88}), "Farmers", kButton,
           "OnClick_FarmerSelection", Icon::Farmer);
    // The chain after the call uses its pointers unchecked, so it relies on addButton giving the
    // button a child called Label with a Text on it.
    button("MapSelectionButton", hung({1, 0}, {-164, 74}, {280, 104}), "Play", kButtonMain,
           "OnClick_MapSelection", Icon::Play)
        .object()
        .findChild("Label")
        ->getComponent<engine::Text>()
        ->setFontSize(36);
    const Vec2 small{210, 68};
    // The centre of a side column whose outer edge keeps 24 units from the screen's edge: 24 + 210
    // / 2 = 129. The right column uses the negative value. The rows are 84 apart, which is the
    // button height of 68 plus a gap of 16.
    const float column = 24.0f + small.x * 0.5f;
    button("DailyRewardButton", hung({0, 0.5f}, {column, 190}, small), "Daily", kButton,
           "OnClick_DailyReward", Icon::Calendar);
    button("GiftButton", hung({0, 0.5f}, {column, 106}, small), "Gift", kButton, "OnClick_Gift", Icon::Gift);
    engine::Button& spin = button("LuckySpinButton", hung({0, 0.5f}, {column, 22}, small), "Spin", kButton,
                                  "OnClick_LuckySpin", Icon::Wheel);
    button("ShareButton", hung({0, 0.5f}, {column, -62}, small), "Share", kButton, "OnClick_Share",
           Icon::Share);
    button("FreeCashButton", hung({1, 0.5f}, {-column, 190}, small), "Free Cash", kButton,
           "OnClick_FreeCash_Social", Icon::Coin);
    showWordOn(button("RateUsButton", hung({1, 0.5f}, {-column, 106}, small), "Rate Us", kButton,
                      "OnClick_RateUS", Icon::Star)
                   .object(),
               "Label", "RateUsID");
    button("CrossPromotionButton", hung({1, 0.5f}, {-column, 22}, small), "More", kButton,
           "OnClick_CrossPromotion", Icon::Store);

    // Hung near the button's upper right corner: the centre is at 105 - 6 = 99 and 26, so the
    // 34-unit badge reaches 11 units past the right edge and 9 above the top.
    engine::Image& badge =
        addPanel(spin.object(), "LuckySpinBadge", centred({small.x * 0.5f - 6, 26}, {34, 34}), Color::white(),
                 picture(screen.world(), sprite::kSpinBadge));
    // The badge overlaps the button, so it is kept from taking the pointer itself.
    badge.setRaycastTarget(false);
    start.luckySpinAvaiableAnimation = ref(badge.object());
    nav.startMenu = ref(start);
    return screen;
}

// The Select, Selected and Unlock buttons share one place. They are built with only Select active,
// and the manager holds a reference to each, so a change of position has to be made to all three.
Object& buildFarmerSelection(Object& screens, MainMenuManager& nav, const DefaultPlayerDataValues& defaults) {
    Object& screen = addScreen(screens, "FarmerSelection");
    auto& farmers = screen.addComponent<FarmerSelectionMenuManager>();
    farmers.mainMenuManager = ref(nav);
    const std::string type = "FarmerSelectionMenuManager.";
    addButtonIcon(addButton(screen, "PreviousButton", centred({-420, 0}, {100, 100}), "", kButton, farmers,
                            type + "OnClick_PreviousFarmer"),
                  Icon::Previous);
    addButtonIcon(addButton(screen, "NextButton", centred({420, 0}, {100, 100}), "", kButton, farmers,
                            type + "OnClick_NextFarmer"),
                  Icon::Next);
    engine::Text& name = overTheView(addText(screen, "FarmerName", centred({0, -170}, {400, 50}), "", 36));
    farmers.currentFarmerName = ref(name);

    engine::Button& select = addButton(screen, "SelectButton", centred({0, -250}, {240, 80}), "Select",
                                       kButtonMain, farmers, type + "OnClick_SelectFarmer");
    addButtonIcon(select, Icon::Farmer);
    farmers.selectButton = ref(select.object());
    engine::Button& selected =
        addButton(screen, "SelectedButton", centred({0, -250}, {240, 80}), "Selected", kButton);
    selected.object().setActive(false);
    farmers.selectedButton = ref(selected.object());
    engine::Button& unlock = addButton(screen, "UnlockButton", centred({0, -250}, {240, 80}), "", kButton);
    addPanel(unlock.object(), "Coin", hung({0, 0.5f}, {40, 0}, {44, 44}), Color::white(),
             picture(screen.world(), skin::iconName(Icon::Coin)))
        .setRaycastTarget(false);
    // Stretched over the button but 80 units narrower and shifted by 34, to leave room for the
    // coin. On the 240-unit button the price covers 74 to 234, while the coin covers 18 to 62.
    engine::Text& price = addText(
        unlock.object(), "Price",
        RectSpec{
            .anchorMin = {0, 0}, .anchorMax = {1, 1}, .anchoredPosition = {34, 0}, .sizeDelta = {-80, -12}},
        "", 28);
    price.setBold(true);
    price.setColor(skin::textOn(kButton));
    unlock.object().setActive(false);
    farmers.unlockButton = ref(unlock.object());
    farmers.unlockPriceText = ref(price);
    engine::Text& decline =
        overTheView(addText(screen, "DeclineText", centred({0, -200}, {500, 40}), "Not enough cash", 26));
    decline.object().setActive(false);
    farmers.declineText = ref(decline.object());

    Object& row = engine::createUiObject(screen, "FarmerButtons", centred({0, 250}, {640, 56}));
    const int count = static_cast<int>(defaults.farmers.size());
    for (int i = 0; i < count; ++i) {
        // Centres the row on its parent for odd and even counts. With three farmers x is -150, 0
        // and 150; with four it is -225, -75, 75 and 225, so they span 590 of the row's 640 units.
        // With no farmers the loop adds nothing.
        const float x = (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * 150.0f;
        // Uses the same operation string as the arrow on the right, but with the farmer's index as
        // an argument. A farmer without a name gets an empty caption.
        addButton(row, "FarmerButton" + std::to_string(i), centred({x, 0}, {140, 52}),
                  defaults.farmers[static_cast<std::size_t>(i)].farmerName.value_or(""), kButton, farmers,
                  type + "OnClick_NextFarmer", i);
    }
    // The navigator keeps the farmer screen's manager under the name ownVehicleMenu.
    nav.ownVehicleMenu = ref(farmers);
    return screen;
}

// Builds one dot and one picture entry per map, so `maps` has to be the number of maps in the
// player's default data, which buildMenuScene passes in.
Object& buildMapSelection(Object& screens, MainMenuManager& nav, int maps) {
    World& world = screens.world();
    Object& screen = addScreen(screens, "MapSelection");
    auto& select = screen.addComponent<MapSelectionMenuManager>();
    select.mainMenuManager = ref(nav);
    const std::string type = "MapSelectionMenuManager.";

    select.mapNameText = ref(overTheView(addText(screen, "MapName", centred({0, 250}, {700, 56}), "", 40)));
    // The frame is 28 units larger than the picture in both directions, which leaves a border of
    // 14 on each side. The sliced type keeps the frame's corners from being distorted at this
    // size.
    addPanel(screen, "MapImageFrame", centred({0, 60}, {508, 268}), Color::white(),
             picture(world, skin::kFrame))
        .setType(engine::ImageType::Sliced);
    engine::Image& image = addPanel(screen, "MapImage", centred({0, 60}, {480, 240}), Color::white());
    image.setRaycastTarget(false);
    select.mapImage = ref(image);
    engine::Image& lock = addPanel(screen, "LockedIcon", centred({0, 60}, {96, 96}), Color::white(),
                                   picture(world, skin::iconName(Icon::Lock)));
    lock.setRaycastTarget(false);
    lock.object().setActive(false);
    select.lockedIcon = ref(lock.object());
    addButtonIcon(addButton(screen, "PreviousButton", centred({-400, 60}, {100, 100}), "", kButton, select,
                            type + "OnClick_PreviousMap"),
                  Icon::Previous);
    addButtonIcon(addButton(screen, "NextButton", centred({400, 60}, {100, 100}), "", kButton, select,
                            type + "OnClick_NextMap"),
                  Icon::Next);
    addCard(screen, "MapDescriptionCard", centred({0, -112}, {840, 76}), skin::colour::window);
    select.mapDescriptionText = ref(addText(screen, "MapDescription", centred({0, -112}, {800, 64}), "", 24));

    Object& dots = engine::createUiObject(screen, "Dots", centred({0, -170}, {200, 24}));
    for (int i = 0; i < maps; ++i) {
        // Centres the dots 30 units apart; five maps would give -60, -30, 0, 30 and 60.
        const float x = (static_cast<float>(i) - static_cast<float>(maps - 1) * 0.5f) * 30.0f;
        engine::Image& dot = addPanel(dots, "Dot" + std::to_string(i), centred({x, 0}, {16, 16}),
                                      Color::white(), picture(world, sprite::kDot));
        dot.setRaycastTarget(false);
        select.dots.push_back(ref(dot));
    }
    // Pushes whatever the lookup returns for each map without skipping one, so position i in
    // mapSprite belongs to map i, as it does in dots.
    for (int i = 0; i < maps; ++i)
        select.mapSprite.push_back(picture(world, sprite::map(i)));

    engine::Button& choose = addButton(screen, "SelectButton", centred({0, -250}, {240, 80}), "Select",
                                       kButtonMain, select, type + "OnClick_SelectMap");
    addButtonIcon(choose, Icon::Play);
    select.selectMapButton = ref(choose.object());
    // Shares its place with the Select button and starts hidden. The manager has a reference to
    // each.
    engine::Button& unlock = addButton(screen, "UnlockButton", centred({0, -250}, {280, 80}), "", kButton,
                                       select, type + "OnClick_UnlockMapWithCash");
    // Lock, word, coin and price are placed by hand in a row: -132 to -92, -88 to 12, 16 to 48 and
    // 50 to 130, inside a button that reaches from -140 to 140. A wider word or price needs the
    // others moved too.
    addPanel(unlock.object(), "Lock", centred({-112, 0}, {40, 40}), Color::white(),
             picture(world, skin::iconName(Icon::Lock)))
        .setRaycastTarget(false);
    engine::Text& unlockLabel = addText(unlock.object(), "Label", centred({-38, 0}, {100, 60}), "Unlock", 24);
    addPanel(unlock.object(), "Coin", centred({32, 0}, {32, 32}), Color::white(),
             picture(world, skin::iconName(Icon::Coin)))
        .setRaycastTarget(false);
    engine::Text& mapPrice = addText(unlock.object(), "Price", centred({90, 0}, {80, 60}), "", 24);
    // Goes over pointers, so that the two texts themselves are changed and not copies.
    for (engine::Text* t : {&unlockLabel, &mapPrice}) {
        t->setBold(true);
        t->setColor(skin::textOn(kButton));
    }
    select.mapPriceText = ref(mapPrice);
    unlock.object().setActive(false);
    select.unlockWithCashButton = ref(unlock.object());

    // On a tall canvas, a larger picture with the rest spread round it.
    auto& tall = screen.addComponent<TallScreenLayout>();
    // Looks a widget up by the name it was given above and uses the result unchecked. These calls
    // therefore have to follow the creation of the widgets, and a renamed widget has to be renamed
    // here as well.
    const auto rectOf = [&](const char* name) -> engine::RectTransform& {
        return *screen.findChild(name)->getComponent<engine::RectTransform>();
    };
    tall.add(rectOf("MapName"), {0, 323});
    // The frame and picture change together: 788 - 760 and 408 - 380 are again 28, so the border
    // stays 14 wide, and the picture keeps its proportion of 2 to 1.
    tall.add(rectOf("MapImageFrame"), {0, 75}, {788, 408});
    tall.add(rectOf("MapImage"), {0, 75}, {760, 380});
    tall.add(rectOf("LockedIcon"), {0, 75}, {120, 120});
    tall.add(rectOf("PreviousButton"), {-500, 75});
    tall.add(rectOf("NextButton"), {500, 75});
    tall.add(rectOf("MapDescriptionCard"), {0, -173});
    tall.add(rectOf("MapDescription"), {0, -173});
    tall.add(rectOf("Dots"), {0, -241});
    // Select and Unlock get the same new place, since one stands in for the other.
    tall.add(rectOf("SelectButton"), {0, -311});
    tall.add(rectOf("UnlockButton"), {0, -311});
    return screen;
}

// Builds the level screen: the picture and objective on top, a sideways scrolling strip with a
// button per level, and Play or Locked below.
Object& buildLevelSelection(Object& screens, MainMenuManager& nav) {
    World& world = screens.world();
    Object& screen = addScreen(screens, "LevelSelection");
    // Before the manager, which shows the selected level's picture as it opens.
    auto& pictures = screen.addComponent<LevelPictures>();
    auto& levels = screen.addComponent<LevelSelectionMenuManager>();
    // Set afterwards because the level manager does not exist yet when the pictures component is
    // added.
    pictures.levelSelection = ref(levels);
    levels.mainMenuManager = ref(nav);
    levels.levelObjectives = levelObjectives();
    levels.sceneName = levelSceneNames();
    levels.typingSound = world.service<engine::AudioClips>().find(clip::kTyping);
    // Position 0 is the plain frame and position 1 the selected one. The level buttons below start
    // with the plain one.
    levels.selectedllevelSprite = {picture(world, sprite::kFrame), picture(world, sprite::kFrameSelected)};

    engine::Image& image = addPanel(screen, "LevelImage", centred({-330, 90}, {360, 220}), Color::white());
    image.setRaycastTarget(false);
    levels.levelImage = ref(image);
    addPanel(screen, "LevelImageFrame", centred({-330, 90}, {384, 244}), Color::white(),
             picture(world, skin::kFrame))
        .setType(engine::ImageType::Sliced);
    // Dark, so that the objective's highlighted words (yellow, green) read on it.
    addCard(screen, "LevelDescriptionCard", centred({200, 90}, {660, 244}), kDescriptionCard);
    engine::Text& description = addText(screen, "LevelDescription", centred({200, 90}, {620, 210}), "", 28,
                                        engine::TextAnchor::UpperLeft);
    description.setColor(Color::white());
    levels.levelDescriptionText = ref(description);

    // The strip is the window onto the row of levels: the mask cuts off what extends past its 1160
    // units, and only sideways scrolling is left on.
    engine::Image& strip = addPanel(screen, "LevelScroll", centred({0, -120}, {1160, 150}), kStrip);
    strip.object().addComponent<engine::RectMask>();
    auto& scroll = strip.object().addComponent<engine::ScrollRect>();
    scroll.setVertical(false);
    // Anchor and pivot are at the left middle, so the row starts at the strip's left edge and
    // grows to the right. Its width starts at 0 and is left to the layout group's fit. The height
    // of 140 is a 120-unit button plus the padding of 10 above and below.
    Object& content = engine::createUiObject(
        strip.object(), "Content",
        RectSpec{.anchorMin = {0, 0.5f}, .anchorMax = {0, 0.5f}, .pivot = {0, 0.5f}, .sizeDelta = {0, 140}});
    auto& row = content.addComponent<engine::HorizontalLayoutGroup>();
    row.setPadding({.left = 10, .right = 10, .top = 10, .bottom = 10});
    row.setSpacing(20.0f);
    // Without the fit the row would keep its width of 0. Ten levels, for example, need 10 * 120 +
    // 9 * 20 + 20 = 1400 units, more than the strip shows, while eight need 1120 and fit.
    row.setFitWidth(true);
    auto& contentRect = *content.getComponent<engine::RectTransform>();
    scroll.setContent(&contentRect);
    levels.scrollRect = ref(scroll);
    levels.levelScrollRect = ref(scroll);
    levels.contentPanel = ref(contentRect);

    // Object names count from 1, but the id, the sprite and the position in levelButtons count
    // from 0: the object Level1 has id 0.
    for (int i = 0; i < kLevelsPerMap; ++i) {
        // This local name hides the helper picture() within the loop body, so the sprites here are
        // fetched from the service directly. The pictures start out as those of map 0. The layout
        // group places the buttons, so only the size given here matters.
        engine::Image& picture =
            addPanel(content, "Level" + std::to_string(i + 1), centred({0, 0}, {120, 120}), Color::white(),
                     world.service<engine::Sprites>().find(sprite::level(0, i)));
        Object& o = picture.object();
        auto& button = o.addComponent<LevelUIButton>();
        button.levelSelection = ref(levels);
        button.id = i;
        button.levelImage = ref(picture);
        button.levelSprite = picture.sprite();
        engine::Image& frame = addPanel(o, "Frame", RectSpec::stretch(), Color::white(),
                                        world.service<engine::Sprites>().find(sprite::kFrame));
        frame.setRaycastTarget(false);
        button.selectedlevelImage = ref(frame);
        // Spans the button's full width along its bottom edge, 34 units high, and so grows along
        // with the button on a tall canvas.
        engine::Text& caption = overTheView(addText(
            o, "Caption",
            RectSpec{.anchorMin = {0, 0}, .anchorMax = {1, 0}, .pivot = {0.5f, 0}, .sizeDelta = {0, 34}},
            LevelCaption(i), 22));
        button.levelCountText = ref(caption);
        engine::Image& lock = addPanel(o, "Lock", centred({0, 12}, {48, 48}), Color::white(),
                                       world.service<engine::Sprites>().find(sprite::kLock));
        lock.setRaycastTarget(false);
        button.lockedIcon = ref(lock.object());
        // The button sits on the picture itself, so the whole square can be clicked; frame and
        // lock are no raycast targets and leave the pointer to it. The call goes to this level's
        // own component, which holds the id, so no index is passed as for the farmers.
        o.addComponent<engine::Button>().onClick.addCall(button, "LevelUIButton.OnClick_Level");
        levels.levelButtons.push_back(ref(button));
    }

    engine::Button& play = addButton(screen, "PlayButton", centred({0, -262}, {240, 70}), "Play", kButtonMain,
                                     levels, "LevelSelectionMenuManager.OnClick_Play");
    addButtonIcon(play, Icon::Play);
    levels.playButton = ref(play.object());
    // Takes the place of Play for a locked level. It is a plain panel given the button's look,
    // without a Button component, so it has no click operation.
    engine::Image& locked =
        addPanel(screen, "LockedButton", centred({0, -262}, {240, 70}), skin::colour::neutral);
    engine::applySkinSprite(locked, skin::kButton);
    engine::Text& lockedLabel = addText(locked.object(), "Label", RectSpec::stretch(6.0f), "Locked", 26);
    lockedLabel.setBold(true);
    lockedLabel.setColor(skin::textOn(skin::colour::neutral));
    addPanel(locked.object(), "Icon", hung({0, 0.5f}, {36, 0}, {44, 44}), Color::white(),
             picture(world, skin::iconName(Icon::Lock)))
        .setRaycastTarget(false);
    locked.object().setActive(false);
    levels.lockedButton = ref(locked.object());
    nav.levelSelectionMenuManager = ref(levels);

    // On a tall canvas, a larger picture and description, and larger level pictures.
    auto& tall = screen.addComponent<TallScreenLayout>();
    const auto rectOf = [&](Object& o) -> engine::RectTransform& {
        return *o.getComponent<engine::RectTransform>();
    };
    const auto named = [&](const char* name) -> engine::RectTransform& {
        return rectOf(*screen.findChild(name));
    };
    // Picture and frame grow together: 544 - 520 and 341 - 317 are 24 as before, so the border
    // stays 12 wide.
    tall.add(named("LevelImage"), {-316, 162}, {520, 317});
    tall.add(named("LevelImageFrame"), {-316, 162}, {544, 341});
    tall.add(named("LevelDescriptionCard"), {282, 162}, {612, 341});
    tall.add(named("LevelDescription"), {282, 162}, {572, 307});
    tall.add(named("LevelScroll"), {0, -134}, {1160, 180});
    // Passes the row's present width through, since only the height is to change: 150 for the
    // larger buttons plus 20 of padding, within the strip's 180.
    tall.addSize(rectOf(content), {rectOf(content).sizeDelta().x, 170});
    // Has to follow the loop that fills levelButtons, or the level pictures would keep their size
    // on a tall canvas.
    for (const engine::Ref<LevelUIButton>& b : levels.levelButtons)
        tall.addSize(rectOf(b->object()), {150, 150});
    tall.add(named("PlayButton"), {0, -299});
    tall.add(named("LockedButton"), {0, -299});
    return screen;
}

// Creates the popup frames with title and close button and returns them in a list indexed by the
// value of PopupNames. The order of the entries does not matter. The list ends at RATE_US, so an
// entry with a higher value would need a longer list.
std::vector<engine::Ref<Object>> buildPopups(Object& canvas, MainMenuManager& nav) {
    Object& popups = engine::createUiObject(canvas, "Popups", RectSpec::stretch());
    struct Entry {
        PopupNames value;
        const char* name;
        const char* title;
    };
    const Entry entries[] = {
        {PopupNames::SETTINGS, "SettingsPopup", "Settings"},
        {PopupNames::DAILY_REWARD, "DailyRewardPopup", "Daily Reward"},
        {PopupNames::GIFT, "GiftPopup", "Gift"},
        {PopupNames::LUCKY_SPIN_WHEEL, "LuckySpinPopup", "Lucky Spin"},
        {PopupNames::FREECASH_SOCIAL, "FreeCashSocialPopup", "Free Cash"},
        {PopupNames::SHARE_REWARD, "ShareRewardPopup", "Share and Earn"},
        {PopupNames::REWARD_COLLECTOR, "RewardCollectorPopup", "Reward"},
        {PopupNames::RATE_US, "RateUsPopup", "Rate Us"},
    };
    // By value: position 6 stays empty.
    std::vector<engine::Ref<Object>> list(static_cast<std::size_t>(PopupNames::RATE_US) + 1);
    const Vec2 window{640, 420};
    for (const Entry& e : entries) {
        // The name is part of the path by which buildMenuPopups places the contents, so it has to
        // match the popup's name there.
        Object& popup = addPopupPanel(popups, e.name, e.title, window);
        Object& w = *popup.findChild("Window");
        if (e.value == PopupNames::RATE_US)
            showWordOn(w, "Title", "RateUsID");
        // The reward collector goes back to the popup that opened it; the others close.
        const char* close = e.value == PopupNames::REWARD_COLLECTOR
                                ? "MainMenuManager.CloseAndOpenPreviousPopup"
                                : "MainMenuManager.OnClick_HandleBackMenu";
        // The centre is 50 units above the window's lower edge, at -210 + 50 = -160. With a height
        // of 64 this leaves 18 units below the button, and contents should stay above -128.
        addButtonIcon(addButton(w, "CloseButton", centred({0, -window.y * 0.5f + 50}, {200, 64}), "Close",
                                kButton, nav, close),
                      Icon::Close);
        if (e.value == PopupNames::RATE_US)
            addButtonIcon(addButton(w, "RateButton", centred({0, 0}, {240, 70}), "Rate now", kButtonMain, nav,
                                    "MainMenuManager.RateUsLike"),
                          Icon::Star);
        list[static_cast<std::size_t>(e.value)] = ref(popup);
    }
    return list;
}

// Builds the question asked before leaving. It is kept apart from the popup list, in the
// navigator's own exitPopup field, and its two buttons carry their own handlers.
Object& buildExitPopup(Object& canvas) {
    World& world = canvas.world();
    Object& popup = addPopupPanel(canvas, "ExitPopup", "Exit", {560, 320});
    Object& window = *popup.findChild("Window");
    showWordOn(window, "Title", WordIDs::ExitID);
    addText(window, "Message", centred({0, 20}, {480, 60}), "Leave the farm for now?", 28);
    engine::Ref<Object> self(popup);
    engine::Button& quit =
        addButton(window, "QuitButton", centred({-120, -100}, {200, 70}), "Quit", skin::colour::warning);
    addButtonIcon(quit, Icon::Close);
    // Holds the world by reference, so the world has to outlive the button, which is itself an
    // object of that world.
    quit.onClick.add([&world] {
        PlayClickSound();
        engine::quitApplication(world);
    });
    engine::Button& stay =
        addButton(window, "CancelButton", centred({120, -100}, {200, 70}), "Stay", kButtonMain);
    addButtonIcon(stay, Icon::Back);
    // Holds a Ref by value and asks it for the object at each click, so a popup that is gone is
    // skipped.
    stay.onClick.add([self] {
        PlayClickSound();
        if (Object* o = self.get())
            o->setActive(false);
    });
    return popup;
}

} // namespace

// Assembles the whole scene. The canvas children are made from back to front: drag area, screens,
// top bar, popups, exit popup and loading panel.
void buildMenuScene(World& world) {
    // Lives until the function returns, so everything below is created within it.
    World::BuildScope scope(world);
    // One record supplies the farmer and map counts, so the farmer buttons and the showroom are
    // built for the same number of farmers.
    const DefaultPlayerDataValues defaults = defaultPlayerData();
    world.service<engine::CrossPromotion>().setGames(crossPromotionGames());

    // The navigator first: the showroom and the screens read the record it takes.
    Object& canvasObject = engine::createCanvas(world, "Canvas");
    engine::Canvas& canvas = *canvasObject.getComponent<engine::Canvas>();
    // Positions and sizes are in units of a 1280 by 720 canvas. Screens of another shape get extra
    // room in width or height, which the edge-hung widgets and TallScreenLayout make use of.
    canvas.setScaleMode(engine::CanvasScaleMode::Expand);
    canvas.setReferenceResolution({1280.0f, 720.0f});
    auto& nav = canvasObject.addComponent<MainMenuManager>();
    nav.appStorePageUrl = appStorePageUrl();

    // A fully transparent image over the whole canvas, there to take the pointer for dragging. It
    // starts inactive and is handed to the showroom below.
    engine::Image& drag = addPanel(canvasObject, "MobileDrag", RectSpec::stretch(), Color::clear());
    drag.object().setActive(false);
    nav.mobileDrag = ref(drag.object());

    Object& screens = engine::createUiObject(canvasObject, "Screens", RectSpec::stretch());
    Object& start = buildStartMenu(screens, nav);
    Object& farmerSelection = buildFarmerSelection(screens, nav, defaults);
    Object& mapSelection = buildMapSelection(screens, nav, static_cast<int>(defaults.maps.size()));
    Object& levelSelection = buildLevelSelection(screens, nav);
    nav.menusList = {ref(start), ref(farmerSelection), ref(mapSelection), ref(levelSelection)};

    buildTopBar(canvasObject, nav);
    // The list has to be built before buildMenuPopups, which looks for the windows created here.
    nav.popupList = buildPopups(canvasObject, nav);
    nav.exitPopup = ref(buildExitPopup(canvasObject));
    buildMenuPopups(canvasObject, nav);
    const LoadingPanel loading = addLoadingPanel(canvasObject, {0.42f, 0.68f, 0.32f, 1.0f});
    nav.loadingMenu = loading.loadingMenu;
    nav.loadingSlider = loading.loadingSlider;
    nav.loadingProgressText = loading.loadingProgressText;

    buildShowroom(world, nav, drag.object(), static_cast<int>(defaults.farmers.size()));
    // Works on the canvas as it stands, so widgets with captions have to be added before this
    // call.
    localiseMenuCaptions(canvasObject);
    // The map and level pictures the cache lacks, drawn offstage once the menu shows.
    world.createObject("PictureStudio").addComponent<PictureStudio>();
}

} // namespace content
