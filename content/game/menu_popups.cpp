/*
 * Fills the Menu's popup windows with their controls and connects them to the behaviour that runs
 * them. Each window must already stand on the canvas with its title and close button. For most
 * popups a builder looks up the window, puts the popup's component on the window's parent, points
 * the close button at it, adds controls, and stores handles in the component. The popup and the
 * menu manager usually get a handle to each other. Button presses travel as operation names such
 * as "GiftPopup.OnClick_Close", so renaming a method means changing its string here. Timers,
 * calendar and words are set up separately from the canvas.
 */
#include "content/game/menu_popups.h"

#include <array>
#include <cstdint>
#include <functional>

#include "content/game/default_data.h"
#include "content/game/game_assets.h"
#include "content/game/menu_pictures.h"
#include "content/game/menu_skin.h"
#include "content/game/menu_widgets.h"
#include "content/game/menu_words.h"
#include "content/game/tall_screen_layout.h"
#include "menus/main_menu_manager.h"
#include "meta/daily_reward_popup.h"
#include "meta/fps_display.h"
#include "meta/free_cash_social_popup.h"
#include "meta/gift_popup.h"
#include "meta/language_flag_button.h"
#include "meta/lucky_spin_popup.h"
#include "meta/picker_wheel.h"
#include "meta/rewarded_ad_button.h"
#include "meta/settings_menu.h"
#include "meta/settings_popup.h"
#include "meta/share_reward_popup.h"
#include "meta/shop_item_controller.h"
#include "meta/switch_toggle.h"
#include "meta/word_ids.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/template.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/kits/daily_calendar.h"
#include "platform/kits/localization.h"
#include "platform/kits/timer_buttons.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

using engine::Color;
using engine::Object;
using engine::RectSpec;
using engine::Vec2;
using engine::World;

namespace content {

namespace {

// The wheel's picture is drawn the first time its popup opens: it is the biggest of the skin's,
// and most menus are shown without it.
class WheelPicture : public engine::Component {
public:
    // Both fields are filled in after addComponent returns, so an onEnable that ran during that
    // call would find no image and draw nothing.
    engine::Ref<engine::Image> image;
    // How many sectors to draw. It counts only at the first drawing, as the finished sprite is
    // kept from then on.
    int pieces = 0;

    // An image that already has a sprite is left alone, so opening the popup again does not ask
    // for the wheel a second time.
    void onEnable() override {
        engine::Image* i = image.get();
        if (i != nullptr && i->sprite() == nullptr)
            i->setSprite(skin::wheelSprite(world(), "menu/wheel", pieces));
    }
};

// Colour of the ordinary buttons (arrows, back, change); kGo below marks the action a popup is
// mainly there for, and also fills the sliders and bars.
const Color kButton = skin::colour::secondary;
const Color kGo = skin::colour::primary;
// Fully opaque, so a sub-panel painted with it hides the controls lying beneath it.
const Color kPanel{0.9f, 0.86f, 0.74f, 1.0f};

// Lets the compiler work out the handle's type. Where a handle to a base type is wanted, as with
// MainMenuNavigation, the code spells out engine::Ref instead.
template <class T>
engine::Ref<T> ref(T& target) {
    return engine::Ref<T>(target);
}

// The popup and its "Window" child have to exist before any builder runs: the result of the search
// is dereferenced at once. The component of a popup goes on this window's parent, not on the
// window.
Object& window(Object& canvas, const std::string& popup) {
    return *canvas.findChild("Popups/" + popup + "/Window");
}

// Sets the window's size and moves the title and close button with its edges, as their places are
// worked out from half the height. A height of 640 puts the title at 320 - 40 = 280 and the close
// button at -320 + 50 = -270. A child that is missing is skipped. Any special place for the close
// button must be set after this call.
void resize(Object& w, Vec2 size) {
    if (auto* rect = w.getComponent<engine::RectTransform>())
        rect->setSizeDelta(size);
    if (Object* title = w.findChild("Title"))
        if (auto* rect = title->getComponent<engine::RectTransform>())
            rect->setAnchoredPosition({0, size.y * 0.5f - 40.0f});
    if (Object* close = w.findChild("CloseButton"))
        if (auto* rect = close->getComponent<engine::RectTransform>())
            rect->setAnchoredPosition({0, -size.y * 0.5f + 50.0f});
}

/// The word shown by a text follows the language.
engine::Text& localise(engine::Text& text, WordIDs word) {
    // The text itself is handed back so that calls can be nested, as in localise(label(button),
    // word).
    text.object().addComponent<engine::LocalizedText>().wordId = static_cast<int>(word);
    return text;
}

engine::Text& wordText(Object& parent, const std::string& name, Vec2 position, Vec2 size, WordIDs word,
                       int fontSize = 24) {
    // The text starts empty because the added LocalizedText names the word to show; a string given
    // here would be a second source for the same caption.
    return localise(addText(parent, name, centred(position, size), "", fontSize), word);
}

/// The caption of a button, made when it has none.
engine::Text& label(engine::Button& button) {
    // A caption that exists is reused, so calling this twice on one button gives the same text.
    // The spin button relies on that: it is localised first and coloured later through a second
    // call.
    if (Object* existing = button.object().findChild("Label"))
        if (auto* t = existing->getComponent<engine::Text>())
            return *t;
    return addText(button.object(), "Label", RectSpec::stretch(4.0f), "", 26);
}

/// Shows `sprite` whole on a button's image in its own colours, instead of the skin's face.
void picture(engine::Image& image, std::shared_ptr<const engine::Sprite> sprite) {
    // All four settings matter: the Simple type draws the sprite in one piece, white keeps the
    // image colour from tinting it, and the kept aspect stops a 16:9 picture from being stretched
    // to the button's shape.
    image.setSprite(std::move(sprite));
    image.setType(engine::ImageType::Simple);
    image.setColor(Color::white());
    image.setPreserveAspect(true);
}

/// Rewires a button to call `operation` on `target` only.
void rewire(Object& button, engine::Component& target, const std::string& operation) {
    // The object must carry a Button. Its earlier handlers are removed first; otherwise a press
    // would run both the old action and the popup's own.
    engine::Button& b = *button.getComponent<engine::Button>();
    b.onClick.removeAll();
    b.onClick.addCall(target, operation);
}

// ---- pictures ----

std::shared_ptr<const engine::Sprite> paint(World& world, const std::string& name, int w, int h,
                                            const std::function<Color(int, int)>& at) {
    // The name is the key: if a sprite of that name is registered it is returned as it is, and
    // `w`, `h` and `at` are ignored. Two different pictures therefore need two different names,
    // and changing a colour under a name already in use has no effect.
    engine::Sprites& sprites = world.service<engine::Sprites>();
    if (sprites.has(name))
        return sprites.find(name);
    // Four bytes for each pixel, in the order red, green, blue, alpha, row after row.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const engine::Color32 c = engine::toColor32(at(x, y));
            // Offset of the pixel's first byte. In a flag 60 wide, the pixel x = 1, y = 2 starts
            // at (2 * 60 + 1) * 4 = 484.
            const auto i = static_cast<std::size_t>((y * w + x) * 4);
            pixels[i] = c.r;
            pixels[i + 1] = c.g;
            pixels[i + 2] = c.b;
            pixels[i + 3] = c.a;
        }
    return sprites.addPixels(name, w, h, std::move(pixels));
}

// A single colour needs no detail, so 8 x 8 pixels are enough whatever size the image is shown at.
std::shared_ptr<const engine::Sprite> plain(World& world, const std::string& name, Color c) {
    return paint(world, name, 8, 8, [c](int, int) { return c; });
}

/// A flag of three stripes (across, or down when `vertical`), 60 x 40.
std::shared_ptr<const engine::Sprite> flag(World& world, SupportedLanguages language) {
    // The colours of the three bands in the order of rising x or y: `a` is the band at coordinate
    // 0.
    struct Look {
        Color a, b, c;
        bool vertical;
    };
    const Color red{0.8f, 0.1f, 0.15f, 1}, white{1, 1, 1, 1}, blue{0.1f, 0.25f, 0.65f, 1},
        green{0.1f, 0.55f, 0.25f, 1}, yellow{1.0f, 0.8f, 0.1f, 1}, black{0.05f, 0.05f, 0.05f, 1},
        orange{1.0f, 0.55f, 0.1f, 1};
    // A language without a case below keeps this look and gets an all-white flag.
    Look look{white, white, white, false};
    switch (language) {
    case SupportedLanguages::English:
        look = {blue, red, blue, false};
        break;
    case SupportedLanguages::Chinese:
        look = {red, yellow, red, false};
        break;
    case SupportedLanguages::French:
        look = {blue, white, red, true};
        break;
    case SupportedLanguages::German:
        look = {black, red, yellow, false};
        break;
    case SupportedLanguages::Hindi:
        look = {orange, white, green, false};
        break;
    case SupportedLanguages::Indonesian:
        // Two colours have to fill three bands, so one of them is given twice and takes two thirds
        // of the flag. The Portuguese and Ukrainian looks do the same.
        look = {red, white, white, false};
        break;
    case SupportedLanguages::Spanish:
        look = {red, yellow, red, false};
        break;
    case SupportedLanguages::Italian:
        look = {green, white, red, true};
        break;
    case SupportedLanguages::Japanese:
        look = {white, red, white, true};
        break;
    case SupportedLanguages::Korean:
        look = {white, blue, white, false};
        break;
    case SupportedLanguages::Arabic:
        look = {green, white, black, false};
        break;
    case SupportedLanguages::Portuguese:
        look = {green, red, red, true};
        break;
    case SupportedLanguages::Russian:
        look = {white, blue, red, false};
        break;
    case SupportedLanguages::Turkish:
        look = {red, white, red, true};
        break;
    case SupportedLanguages::Ukrainian:
        look = {blue, blue, yellow, false};
        break;
    }
    // The sprite's name comes from the language, so each language is painted once. The settings
    // ask for every flag twice, and the second call gets the registered sprite.
    return paint(world, "menu/flag_" + std::string(SupportedLanguageName(language)), 60, 40,
                 [look](int x, int y) {
                     // Integer division gives band 0, 1 or 2. Down the flag, x / 20 makes three
                     // bands of 20 columns. Across it, 40 rows do not divide by three: y = 13
                     // gives 39 / 40 = 0 and y = 14 gives 42 / 40 = 1, so the bands are 14, 13 and
                     // 13 rows high. Multiplying before dividing is what keeps the bands that
                     // even.
                     const int band = look.vertical ? x / 20 : y * 3 / 40;
                     return band == 0 ? look.a : band == 1 ? look.b : look.c;
                 });
}

// ---- settings ----

SwitchToggle& addSwitch(SettingsPopup& popup, Object& parent, const std::string& name, Vec2 position,
                        engine::Ref<engine::Toggle>& field) {
    World& world = parent.world();
    // The track is 110 wide and the handle 40, so the handle at x = -30 runs from -50 to -10, five
    // units in from the left end.
    Object& o = engine::createUiObject(parent, name, centred(position, {110, 46}));
    o.addComponent<engine::Image>().setColor(Color::white());
    auto& toggle = o.addComponent<engine::Toggle>();
    Object& handle = engine::createUiObject(o, "Handle", centred({-30, 0}, {40, 40}));
    // The handle lies over the track, so it is taken out of the pointer's way and a press on it
    // reaches the toggle.
    handle.addComponent<engine::Image>().setRaycastTarget(false);
    auto& sw = o.addComponent<SwitchToggle>();
    // The switch knows the popup only as a SwitchToggleOwner, which lets it work without knowing
    // the settings themselves.
    sw.settingsPopup = engine::Ref<SwitchToggleOwner>(&popup);
    sw.toggle = ref(toggle);
    sw.uiHandleRectTransform =
        engine::Ref<engine::RectTransform>(handle.getComponent<engine::RectTransform>());
    // Index 0 is the off face and index 1 the on face; the handle's pair below has the same order
    // but uses one sprite for both states.
    sw.backgroundSprites = {world.service<engine::Sprites>().find(sprite::kSwitchOff),
                            world.service<engine::Sprites>().find(sprite::kSwitchOn)};
    sw.handleSprites = {world.service<engine::Sprites>().find(sprite::kHandle),
                        world.service<engine::Sprites>().find(sprite::kHandle)};
    // Writes the handle into the popup's own field, which is how the popup gets to know which
    // toggle belongs to which setting.
    field = ref(toggle);
    return sw;
}

// Makes a track with a coloured fill inside and gives the fill to the slider. Range and value are
// not set here, so the slider keeps its defaults until someone else sets them.
engine::Slider& addSlider(Object& parent, const std::string& name, Vec2 position) {
    engine::Image& track = addPanel(parent, name, centred(position, {260, 24}), {0.6f, 0.6f, 0.6f, 1});
    auto& slider = track.object().addComponent<engine::Slider>();
    // Both x anchors stand at the left edge and the size is zero, so the fill begins with no
    // width; the y anchors 0 and 1 give it the track's full height. The slider is then given this
    // rect as its fill.
    Object& fill = engine::createUiObject(
        track.object(), "Fill",
        RectSpec{.anchorMin = {0, 0}, .anchorMax = {0, 1}, .pivot = {0, 0.5f}, .sizeDelta = {0, 0}});
    fill.addComponent<engine::Image>().setColor(kGo);
    fill.getComponent<engine::Image>()->setRaycastTarget(false);
    slider.setFillRect(fill.getComponent<engine::RectTransform>());
    return slider;
}

// Builds three columns in the window (switches and sliders, controls, quality and language) and
// two sub-panels that cover it. The popup's component is added first because the switches and
// buttons need it as the target of their calls.
void buildSettings(Object& canvas, MainMenuManager& nav) {
    World& world = canvas.world();
    Object& w = window(canvas, "SettingsPopup");
    resize(w, {1100, 640});
    Object& root = *w.parentObject();
    auto& popup = root.addComponent<SettingsPopup>();
    popup.mainMenuManager = engine::Ref<MainMenuNavigation>(&nav);
    nav.settingsPop = ref(popup);
    localise(*w.findChild("Title")->getComponent<engine::Text>(), WordIDs::SettingsID);
    rewire(*w.findChild("CloseButton"), popup, "SettingsPopup.OnClick_Close");
    // Start of the operation names below; the part added to it has to match the name the popup
    // registers for that method.
    const std::string op = "SettingsPopup.";

    // Switches and sliders, left column.
    const float lx = -420, sx = -240;
    // The labels are 220 wide around -420, from -530 to -310, which stays inside the window's left
    // edge at -550. The switches around -240 begin at -295, so the two do not touch.
    wordText(w, "BgmLabel", {lx, 200}, {220, 40}, WordIDs::BGMID);
    addSwitch(popup, w, "BgmToggle", {sx, 200}, popup.bgmToggle);
    wordText(w, "SoundFxLabel", {lx, 140}, {220, 40}, WordIDs::SoundsID);
    addSwitch(popup, w, "SoundFxToggle", {sx, 140}, popup.soundFxToggle);
    wordText(w, "MirrorLabel", {lx, 80}, {220, 40}, WordIDs::MirrorsID);
    addSwitch(popup, w, "MirrorToggle", {sx, 80}, popup.mirrorToggle);
    // The slider rows have narrower labels: a slider 260 wide around -200 begins at -330, and a
    // label 180 wide around -420 ends exactly there.
    wordText(w, "VolumeLabel", {lx, 10}, {180, 40}, WordIDs::VolumeID);
    popup.gameVolumeSlider = ref(addSlider(w, "GameVolumeSlider", {-200, 10}));
    wordText(w, "SensitivityLabel", {lx, -50}, {180, 40}, WordIDs::SensitivityID);
    popup.cameraSensitivitySlider = ref(addSlider(w, "CameraSensitivitySlider", {-200, -50}));

    // Controls, middle column.
    wordText(w, "ControlsLabel", {80, 200}, {240, 40}, WordIDs::ControlsID);
    // Each scheme is shown by a picture of its first layout, each layout by its own, framed as
    // the player's choice.
    using engine::DrivingScheme;
    const LayoutLook chosen = LayoutLook::Chosen;
    // The order is Buttons, SteeringWheel, Tilt, the same in which the sub-panel's buttons further
    // down pass 0, 1 and 2. Both lists have to change together.
    popup.controlsTypeSprite = {controlLayoutSprite(world, DrivingScheme::Buttons, 0, chosen),
                                controlLayoutSprite(world, DrivingScheme::SteeringWheel, 0, chosen),
                                controlLayoutSprite(world, DrivingScheme::Tilt, 0, chosen)};
    engine::Button& type = addButton(w, "ControlsTypeButton", centred({80, 130}, {136, 80}), "",
                                     Color::white(), popup, op + "OnClick_OpenChangeControlsSubPopup");
    // The button starts with the picture of the first scheme; the popup holds both this image and
    // the list of sprites, so it can exchange them.
    picture(*type.object().getComponent<engine::Image>(), popup.controlsTypeSprite[0]);
    popup.controlsTypeButton = engine::Ref<engine::Image>(type.object().getComponent<engine::Image>());
    popup.controlsTypeText = ref(addText(w, "ControlsTypeText", centred({80, 70}, {240, 36}), "", 24));
    popup.layoutIndexText = ref(addText(w, "LayoutIndexText", centred({80, 30}, {200, 36}), "", 22));
    // The popup keeps the arrow's object and not its Button, so the whole arrow can be switched on
    // or off.
    popup.previousLayoutBtn = ref(addButton(w, "PreviousLayoutButton", centred({-40, 30}, {50, 44}), "<",
                                            kButton, popup, op + "OnClick_PreviousLayout")
                                      .object());
    popup.nextLayoutBtn = ref(addButton(w, "NextLayoutButton", centred({200, 30}, {50, 44}), ">", kButton,
                                        popup, op + "OnClick_NextLayout")
                                  .object());
    // Makes one preview for each layout of a scheme. All previews lie at the same place and start
    // inactive, so no more than one should be active at a time. The place in `into` is the
    // layout's number from 0, while the object's name counts from 1: layout 0 of the buttons is
    // "ButtonControlLayout1".
    auto layouts = [&](const char* name, DrivingScheme scheme, std::vector<engine::Ref<Object>>& into) {
        for (int i = 0; i < engine::VehicleButtons::layoutCount(scheme); ++i) {
            engine::Image& preview = addPanel(w, name + std::to_string(i + 1), centred({80, -56}, {220, 130}),
                                              Color::white(), controlLayoutSprite(world, scheme, i, chosen));
            preview.setPreserveAspect(true);
            preview.setRaycastTarget(false);
            preview.object().setActive(false);
            into.push_back(ref(preview.object()));
        }
    };
    layouts("ButtonControlLayout", DrivingScheme::Buttons, popup.buttonControlLayouts);
    layouts("SteeringControlLayout", DrivingScheme::SteeringWheel, popup.steeringControlLayouts);
    layouts("TiltControlLayout", DrivingScheme::Tilt, popup.tiltControlLayouts);

    // This panel is a child of the window, so its buttons can be placed from the same centre as
    // the controls it covers.
    engine::Image& controls = addPanel(w, "ChangeControlSubPopup", RectSpec::stretch(), kPanel);
    wordText(controls.object(), "Title", {0, 240}, {600, 50}, WordIDs::ChangeControlsID, 32);
    // Three lists run side by side, indexed by the scheme's number: name and word, the popup's
    // image field, and the popup's pair of sprites. The last two hold addresses of fields, so one
    // loop can fill all of the popup's separate members.
    const std::array<std::pair<const char*, WordIDs>, 3> schemes{{{"ButtonsControl", WordIDs::ButtonsID},
                                                                  {"SteeringControl", WordIDs::SteeringID},
                                                                  {"TiltControl", WordIDs::TiltID}}};
    std::array<engine::Ref<engine::Image>*, 3> schemeImages{&popup.buttonsControl, &popup.steeringControl,
                                                            &popup.tiltControl};
    std::array<std::array<std::shared_ptr<const engine::Sprite>, 2>*, 3> schemeSprites{
        &popup.buttonsControlSprite, &popup.steeringControlSprite, &popup.tiltControlSprite};
    for (int i = 0; i < 3; ++i) {
        // The cast holds only while the enum numbers its schemes 0, 1, 2 in the order of the lists
        // above.
        const auto scheme = static_cast<DrivingScheme>(i);
        // The centres lie at x = -300, 0 and 300, leaving 60 units between buttons 240 wide. The
        // last argument, `i`, goes with the call and tells the popup which scheme was pressed.
        engine::Button& b = addButton(controls.object(), schemes[static_cast<std::size_t>(i)].first,
                                      centred({-300.0f + 300.0f * static_cast<float>(i), 40}, {240, 142}), "",
                                      Color::white(), popup, op + "OnClick_ChangeControls", i);
        // The caption hangs below its button: the button ends at -71 and the caption, 40 high
        // around -100, begins at -80.
        wordText(b.object(), "Label", {0, -100}, {220, 40}, schemes[static_cast<std::size_t>(i)].second);
        *schemeSprites[static_cast<std::size_t>(i)] = {
            controlLayoutSprite(world, scheme, 0, LayoutLook::NotChosen),
            controlLayoutSprite(world, scheme, 0, LayoutLook::Chosen)};
        // In each pair index 0 is the faded picture and index 1 the chosen one. Every button
        // starts faded, so the popup has to mark the current scheme itself.
        picture(*b.object().getComponent<engine::Image>(), (*schemeSprites[static_cast<std::size_t>(i)])[0]);
        *schemeImages[static_cast<std::size_t>(i)] =
            engine::Ref<engine::Image>(b.object().getComponent<engine::Image>());
    }
    // The press handler keeps a handle instead of a reference, so a press after the panel is gone
    // finds nothing and does nothing.
    engine::Ref<Object> controlsPanel = ref(controls.object());
    addButton(controls.object(), "BackButton", centred({0, -240}, {200, 64}), "", kButton)
        .onClick.add([controlsPanel] {
            if (Object* o = controlsPanel.get())
                o->setActive(false);
        });
    // The chain above ends in onClick.add and leaves no button to work with, so it is found again
    // by its name.
    localise(label(*controls.object().findChild("BackButton")->getComponent<engine::Button>()),
             WordIDs::BackID);
    // Switched off only when all its children are in place. Handles to them stay usable while the
    // panel is hidden.
    controls.object().setActive(false);
    popup.changeControlSubPopup = controlsPanel;

    // Quality and language, right column.
    wordText(w, "QualityLabel", {400, 200}, {240, 40}, WordIDs::QualityID);
    popup.currentQualityText = ref(addText(w, "CurrentQualityText", centred({400, 150}, {180, 40}), "", 26));
    addButton(w, "PreviousQualityButton", centred({280, 150}, {50, 44}), "<", kButton, popup,
              op + "OnClick_PreviousQuality");
    addButton(w, "NextQualityButton", centred({520, 150}, {50, 44}), ">", kButton, popup,
              op + "OnClick_NextQuality");
    // The main button and the three items all start at the same place and size within this menu
    // object; opening and closing goes through SettingsMenu.ToggleMenu.
    Object& menu = engine::createUiObject(w, "QualityMenu", centred({400, 90}, {200, 56}));
    engine::Button& main = addButton(menu, "MainButton", centred({0, 0}, {200, 56}), "", kButton);
    localise(label(main), WordIDs::QualityID);
    const std::array<std::pair<const char*, WordIDs>, 3> qualities{
        {{"Low", WordIDs::LowID}, {"Medium", WordIDs::MediumID}, {"High", WordIDs::HighID}}};
    // The items are collected because each needs a handle to the menu's component, which is added
    // only after all of them exist. The second loop makes that link and then connects the press.
    std::vector<SettingsMenuItem*> items;
    for (const auto& [name, word] : qualities) {
        engine::Button& item = addButton(menu, name, centred({0, 0}, {200, 56}), "", kGo);
        localise(label(item), word);
        items.push_back(&item.object().addComponent<SettingsMenuItem>());
    }
    auto& settingsMenu = menu.addComponent<SettingsMenu>();
    settingsMenu.settingsPopup = ref(popup);
    main.onClick.addCall(settingsMenu, "SettingsMenu.ToggleMenu");
    for (SettingsMenuItem* item : items) {
        item->settingsMenu = ref(settingsMenu);
        item->object().getComponent<engine::Button>()->onClick.addCall(*item, "SettingsMenuItem.OnItemClick");
    }

    wordText(w, "LanguageLabel", {400, -40}, {240, 40}, WordIDs::LanguageID);
    // The flag starts without a sprite; the popup gets both this image and the list of flag
    // sprites to choose from.
    engine::Image& flagImage = addPanel(w, "LocalizeFlagImg", centred({320, -100}, {60, 40}), Color::white());
    flagImage.setRaycastTarget(false);
    popup.localizeFlagImg = ref(flagImage);
    popup.currentLocalizeLanguageText =
        ref(addText(w, "CurrentLocalizeLanguageText", centred({440, -100}, {200, 40}), "", 24));
    engine::Button& change = addButton(w, "ChangeLanguageButton", centred({400, -160}, {240, 56}), "",
                                       kButton, popup, op + "OnClick_ChangeLanguage");
    localise(label(change), WordIDs::ChangeLanguageID);
    // Here the word is given by its name as a string, not by a WordIDs value, and "Privacy" is the
    // caption the button is created with.
    showWordOn(addButton(w, "ChangeConsentButton", centred({-330, -160}, {240, 56}), "Privacy", kButton,
                         popup, op + "OnClick_ChangeConsent")
                   .object(),
               "Label", "PrivacyID");

    engine::Image& languages = addPanel(w, "ChangeLanguageSubPopup", RectSpec::stretch(), kPanel);
    wordText(languages.object(), "Title", {0, 250}, {600, 50}, WordIDs::ChangeLanguageID, 32);
    // Lays the flags out in rows of five. For i = 7 the column is 7 % 5 = 2 and the row 7 / 5 = 1,
    // which gives x = 0 and y = 10. The division must be done on whole numbers, before the cast to
    // float, or each flag would slide down a little further than the one before. Each name is read
    // once in its own language, so it stays the same when the player changes language.
    for (std::size_t i = 0; i < kFlagOrder.size(); ++i) {
        const SupportedLanguages language = kFlagOrder[i];
        const float x = -400.0f + 200.0f * static_cast<float>(i % 5);
        const float y = 140.0f - 130.0f * static_cast<float>(i / 5);
        // Inside this loop the name `picture` means this image and hides the helper function of
        // the same name.
        engine::Image& picture = addPanel(languages.object(), std::string(SupportedLanguageName(language)),
                                          centred({x, y}, {120, 80}), Color::white(), flag(world, language));
        Object& f = picture.object();
        // A translucent yellow mark on top of the flag, hidden until the language is selected. It
        // ignores the pointer so that the flag below can still be pressed.
        engine::Image& selected =
            addPanel(f, "SelectedImg", RectSpec::stretch(-6.0f), {1.0f, 0.85f, 0.1f, 0.6f});
        selected.setRaycastTarget(false);
        selected.object().setActive(false);
        // The language's own name beneath its flag.
        addText(f, "Name", centred({0, -58}, {190, 30}),
                world.service<engine::Localization>().text(static_cast<int>(WordIDs::CurrentLanguageID),
                                                           static_cast<int>(language)),
                20);
        auto& button = f.addComponent<LanguageFlagButton>();
        button.languages = language;
        button.selectedImg = ref(selected.object());
        button.settingsPopup = ref(popup);
        f.addComponent<engine::Button>().onClick.addCall(button, "LanguageFlagButton.OnClick_Select");
        // Both lists are indexed by the place in kFlagOrder, not by the language's enum value, so
        // code that reads them has to use the same order. They must have room for every entry of
        // kFlagOrder.
        popup.languageFlags[i] = ref(button);
        popup.localizeFlagSprite[i] = flag(world, language);
    }
    engine::Ref<Object> languagePanel = ref(languages.object());
    engine::Button& back =
        addButton(languages.object(), "BackButton", centred({0, -250}, {200, 64}), "", kButton);
    back.onClick.add([languagePanel] {
        if (Object* o = languagePanel.get())
            o->setActive(false);
    });
    localise(label(back), WordIDs::BackID);
    languages.object().setActive(false);
    popup.changeLanguageSubPopup = languagePanel;
    // The sub-panels cover the whole window, the controls made after them included.
    for (const char* sub : {"ChangeControlSubPopup", "ChangeLanguageSubPopup"})
        if (Object* o = w.findChild(sub))
            o->transform().setAsLastSibling();
}

// ---- rewards ----

RewardedAdButton& addWatchAdButton(Object& parent, const std::string& name, Vec2 position,
                                   engine::Component& grantTarget, const std::string& grant) {
    // The press does not give the reward directly. It calls OnClick_WatchAd on the added
    // component, which keeps the target and the name of the operation that grants the reward. One
    // helper can thus serve every popup, each with its own grant.
    engine::Button& b = addButton(parent, name, centred(position, {300, 64}), "Watch Ad", kGo);
    auto& ad = b.object().addComponent<RewardedAdButton>();
    ad.grantTarget = engine::Ref<engine::Component>(&grantTarget);
    ad.grantOperation = grant;
    ad.button = ref(b);
    ad.caption = ref(label(b));
    ad.readyCaption = Word(parent.world(), WordIDs::WatchAdID);
    b.onClick.addCall(ad, "RewardedAdButton.OnClick_WatchAd");
    return ad;
}

// Sets up two popups: the calendar of days and the window that shows the amount collected. Each
// has its own component and its own link to the menu manager.
void buildDailyReward(Object& canvas, MainMenuManager& nav) {
    Object& w = window(canvas, "DailyRewardPopup");
    resize(w, {1000, 420});
    auto& popup = w.parentObject()->addComponent<DailyRewardPopup>();
    popup.mainMenuManager = engine::Ref<MainMenuNavigation>(&nav);
    rewire(*w.findChild("CloseButton"), popup, "DailyRewardPopup.OnClick_Close");
    localise(*w.findChild("Title")->getComponent<engine::Text>(), WordIDs::DailyRewardID);
    // An empty holder for the days, 960 wide in a window of 1000, which leaves 20 units on each
    // side. Nothing is put into it here.
    popup.calendarPopup = ref(engine::createUiObject(w, "CalendarPopup", centred({0, 10}, {960, 160})));
    nav.dailyRewardPopup = ref(popup);

    // This window is not resized, so its title and close button stay where they were made.
    Object& cw = window(canvas, "RewardCollectorPopup");
    auto& collector = cw.parentObject()->addComponent<RewardCollectorPopup>();
    collector.mainMenuManager = engine::Ref<MainMenuNavigation>(&nav);
    rewire(*cw.findChild("CloseButton"), collector, "RewardCollectorPopup.OnClick_Close");
    localise(*cw.findChild("Title")->getComponent<engine::Text>(), WordIDs::DailyRewardBonusID);
    collector.collectedAmountText =
        ref(addText(cw, "CollectedAmountText", centred({0, 30}, {400, 80}), "", 56));
    nav.rewardCollectorPopup = ref(collector);
}

void buildGift(Object& canvas, MainMenuManager& nav) {
    Object& w = window(canvas, "GiftPopup");
    auto& popup = w.parentObject()->addComponent<GiftPopup>();
    popup.mainMenuManager = engine::Ref<MainMenuNavigation>(&nav);
    rewire(*w.findChild("CloseButton"), popup, "GiftPopup.OnClick_Close");
    localise(*w.findChild("Title")->getComponent<engine::Text>(), WordIDs::GiftID);
    popup.giftCounterText = ref(addText(w, "GiftCounterText", centred({0, 110}, {500, 44}), "", 30));
    popup.nextGiftTime = ref(addText(w, "NextGiftTime", centred({0, 65}, {500, 40}), "", 24));
    engine::Button& claim = addButton(w, "ClaimGiftButton", centred({0, 0}, {260, 70}), "", kGo, popup,
                                      "GiftPopup.OnClick_ClaimGift");
    localise(label(claim), WordIDs::ClaimID);
    popup.giftButton = ref(claim);
    // The popup gives the button its sprite at the sprite's own size: a face of the button's
    // size, coloured, under a white image colour.
    popup.giftButtonSprite = {skin::buttonSprite(canvas.world(), "menu/gift_ready", {260, 70}, kGo)};
    // The ready face is already drawn in kGo, and addButton was given kGo as well; if that tint
    // stayed, the colour would be applied twice and come out darker.
    claim.getComponent<engine::Image>()->setColor(Color::white());
    addWatchAdButton(w, "WatchAdForGiftButton", {0, -80}, popup, "GiftPopup.OnClick_WatchAdForGift");
    nav.giftPopup = ref(popup);
}

// Builds one sector's contents around the wheel's centre. The piece itself is tiny and sits at the
// centre, while its children stand 100 to 176 units above it, so turning the piece carries them to
// their place around the rim. The label reaches 176 + 14 = 190, inside the wheel's radius of 220.
engine::Object& buildWheelPiece(World& world) {
    Object& piece = world.createObject("Piece");
    engine::requireRect(piece).setSizeDelta({10, 10});
    auto& button = piece.addComponent<WheelPieceButton>();
    engine::Image& select = addPanel(piece, "SelectPiece", centred({0, 120}, {110, 110}), {1, 1, 0.4f, 0.5f});
    // The highlight and the icon do not take part in pointer hits, so they cannot get in front of
    // a control.
    select.setRaycastTarget(false);
    select.object().setActive(false);
    button.selectPiece = ref(select.object());
    addPanel(piece, "Icon", centred({0, 136}, {40, 40}), Color::white()).setRaycastTarget(false);
    addText(piece, "Label", centred({0, 176}, {130, 28}), "", 18).setBold(true);
    addText(piece, "Amount", centred({0, 100}, {120, 30}), "", 22).setBold(true);
    return piece;
}

void buildLuckySpin(Object& canvas, MainMenuManager& nav) {
    World& world = canvas.world();
    Object& w = window(canvas, "LuckySpinPopup");
    resize(w, {1000, 660});
    auto& popup = w.parentObject()->addComponent<LuckySpinPopup>();
    popup.mainMenuManager = engine::Ref<MainMenuNavigation>(&nav);
    Object& close = *w.findChild("CloseButton");
    rewire(close, popup, "LuckySpinPopup.OnClick_Close");
    // Moves the close button to the right-hand column, under the other buttons. This has to follow
    // resize(), which puts it at the middle of the lower edge.
    if (auto* rect = close.getComponent<engine::RectTransform>())
        rect->setAnchoredPosition({330, -270});
    popup.closeButton = engine::Ref<engine::Button>(close.getComponent<engine::Button>());
    localise(*w.findChild("Title")->getComponent<engine::Text>(), WordIDs::LuckySpinID);

    popup.luckySpinCounterText =
        ref(addText(w, "LuckySpinCounterText", centred({330, 150}, {240, 50}), "", 36));
    Object& info = engine::createUiObject(w, "NextLuckySpinInfo", centred({330, 80}, {300, 40}));
    localise(addText(info, "Label", RectSpec::stretch(), "", 22), WordIDs::NextSpininID);
    popup.nextLuckySpinInfo = ref(info);
    popup.nextLuckySpinTime = ref(addText(w, "NextLuckySpinTime", centred({330, 40}, {240, 40}), "", 26));
    engine::Button& spin = addButton(w, "SpinWheelButton", centred({330, -40}, {240, 80}), "", kGo, popup,
                                     "LuckySpinPopup.OnClick_SpinWheel");
    popup.uiSpinButton = ref(spin);
    popup.uiSpinButtonText = engine::Ref<engine::Text>(localise(label(spin), WordIDs::SpinID));
    // Index 0 is the grey face for a wheel that cannot be spun, index 1 the one for a wheel that
    // is ready. Both are drawn at the button's own size of 240 x 80, and the image is set to white
    // so that it does not tint them.
    popup.uiSpinButtonSprites = {
        skin::buttonSprite(world, "menu/spin_busy", {240, 80}, skin::colour::neutral),
        skin::buttonSprite(world, "menu/spin_ready", {240, 80}, kGo)};
    spin.getComponent<engine::Image>()->setColor(Color::white());
    label(spin).setColor(skin::colour::lightText);
    addWatchAdButton(w, "WatchAdForLuckySpinButton", {330, -140}, popup,
                     "LuckySpinPopup.OnClick_WatchAdForLuckySpin");

    // The circle and the pointer are separate children of this object, and the pieces are children
    // of the circle. Turning the circle therefore takes the pieces along while the pointer stays
    // still.
    Object& wheelObject = engine::createUiObject(w, "PickerWheel", centred({-180, -20}, {440, 440}));
    engine::Image& circle = addPanel(wheelObject, "WheelCircle", centred({0, 0}, {440, 440}), Color::white());
    circle.setRaycastTarget(false);
    auto& picture = circle.object().addComponent<WheelPicture>();
    picture.image = engine::Ref<engine::Image>(circle);
    // The picture's sector count and the wheel's list of pieces below come from the same source,
    // so the drawn sectors match the prizes.
    picture.pieces = static_cast<int>(luckySpinPieces().size());
    Object& pieces = engine::createUiObject(circle.object(), "Pieces", centred({0, 0}, {10, 10}));
    // The pointer is 50 high around y = 226, from 201 to 251, so its lower end overlaps the rim,
    // which is at 220.
    addPanel(wheelObject, "Pointer", centred({0, 226}, {40, 50}), Color::white(),
             skin::pointerSprite(world, "menu/wheel_pointer"))
        .setRaycastTarget(false);
    Object& source = engine::createUiObject(wheelObject, "Tick");
    auto& tick = source.addComponent<engine::AudioSource>();
    // Keeps the source silent when the popup's objects wake; a tick should sound only when the
    // wheel asks for it.
    tick.setPlayOnAwake(false);
    auto& wheel = wheelObject.addComponent<PickerWheel>();
    wheel.wheelCircle = ref(circle.object());
    wheel.wheelPiecesParent = ref(pieces);
    // The wheel gets a recipe and not a finished object: each copy is built by buildWheelPiece
    // when the template is used.
    wheel.wheelPieceTemplate =
        engine::Template("WheelPiece", [](World& wl) -> Object& { return buildWheelPiece(wl); });
    wheel.audioSource = ref(tick);
    wheel.tickAudioClip = world.service<engine::AudioClips>().find(clip::kTick);
    // One colour for each piece in list order. The index is taken modulo 8, so a longer list of
    // pieces starts again at the first colour.
    const Color icons[] = {{0.6f, 0.6f, 0.6f, 1}, {1.0f, 0.8f, 0.1f, 1}, {1.0f, 0.7f, 0.1f, 1},
                           {0.9f, 0.3f, 0.5f, 1}, {0.2f, 0.5f, 0.9f, 1}, {1.0f, 0.85f, 0.2f, 1},
                           {0.3f, 0.8f, 0.3f, 1}, {0.5f, 0.3f, 0.8f, 1}};
    int i = 0;
    for (const SpinPiece& p : luckySpinPieces()) {
        WheelPiece piece;
        piece.Icon =
            paint(world, "menu/spin_piece_" + std::to_string(i), 40, 40, [c = icons[i % 8]](int x, int y) {
                // Paints a disc around (20, 20) with a radius of about 19.5. The point (39, 20)
                // gives 19 * 19 = 361 and is coloured; (0, 20) gives 400 and stays clear.
                const int dx = x - 20, dy = y - 20;
                return dx * dx + dy * dy <= 380 ? c : Color::clear();
            });
        piece.Label = p.label;
        piece.Amount = p.amount;
        piece.Chance = p.chance;
        // The order of this list is the order of the sectors, and the number `i` in the icon's
        // name follows it.
        wheel.wheelPieces.push_back(piece);
        ++i;
    }
    popup.pickerWheel = ref(wheel);
    nav.luckSpinPopup = ref(popup);
}

void buildFreeCash(Object& canvas, MainMenuManager& nav) {
    World& world = canvas.world();
    Object& w = window(canvas, "FreeCashSocialPopup");
    resize(w, {900, 640});
    auto& popup = w.parentObject()->addComponent<FreeCashSocialPopup>();
    popup.mainMenuManager = engine::Ref<MainMenuNavigation>(&nav);
    popup.rewardCash = 150;
    popup.pageUrls = socialPageUrls();
    rewire(*w.findChild("CloseButton"), popup, "FreeCashSocialPopup.OnClick_Close");
    localise(*w.findChild("Title")->getComponent<engine::Text>(), WordIDs::FreeCashID);
    // Ties an entry's name to the two popup fields that belong to it. The fields are held by
    // address so that the loop can fill them.
    struct Row {
        const char* entry;
        WordIDs name;
        engine::Ref<engine::Text>* caption;
        engine::Ref<Object>* icon;
    };
    const Row rows[] = {
        {"CompanyYoutube", WordIDs::VarnelYoutubeID, &popup.companyYoutubeReward,
         &popup.companyYoutubeRewardCashIcon},
        {"CompanyFacebook", WordIDs::VarnelFacebookID, &popup.companyFacebookReward,
         &popup.companyFacebookRewardCashIcon},
        {"CompanyInstagram", WordIDs::VarnelInstagramID, &popup.companyInstagramReward,
         &popup.companyInstagramRewardCashIcon},
        {"GameInstagram", WordIDs::MorvaneInstagramID, &popup.gameInstagramReward,
         &popup.gameInstagramRewardCashIcon},
        {"CompanyTwitter", WordIDs::VarnelTwitterID, &popup.companyTwitterReward,
         &popup.companyTwitterRewardCashIcon},
        {"CompanyLinkedIn", WordIDs::VarnelLinkedInID, &popup.companyLinkedInReward,
         &popup.companyLinkedInRewardCashIcon},
    };
    // The coin is looked up and not drawn here, so it must have been registered before this
    // builder runs.
    const auto coin = world.service<engine::Sprites>().find("menu/coin");
    float y = 200;
    for (const Row& r : rows) {
        // The entry's name is used for the objects and for the operation: "CompanyTwitter" makes
        // the button "CompanyTwitterButton" and calls
        // "FreeCashSocialPopup.OnClick_CompanyTwitter". A changed entry needs a method of the
        // matching name.
        const std::string entry = r.entry;
        engine::Button& b = addButton(w, entry + "Button", centred({-200, y}, {320, 56}), "", kButton, popup,
                                      "FreeCashSocialPopup.OnClick_" + entry);
        localise(label(b), r.name);
        *r.caption = ref(addText(w, entry + "Reward", centred({120, y}, {260, 40}), "", 22));
        engine::Image& icon =
            addPanel(w, entry + "RewardCashIcon", centred({280, y}, {36, 36}), Color::white(), coin);
        icon.setRaycastTarget(false);
        *r.icon = ref(icon.object());
        // Buttons 56 high at steps of 66 leave gaps of 10. After six rows y is 200 - 6 * 66 =
        // -196, which is where the row for the ad goes; a seventh entry would push that row down
        // onto the close button at -270.
        y -= 66;
    }
    addWatchAdButton(w, "WatchAdButton", {-200, y}, popup, "FreeCashSocialPopup.OnClick_WatchAd");
    popup.watchAdReward = ref(addText(w, "WatchAdReward", centred({120, y}, {260, 40}), "", 22));
    engine::Image& adIcon =
        addPanel(w, "WatchAdRewardCashIcon", centred({280, y}, {36, 36}), Color::white(), coin);
    adIcon.setRaycastTarget(false);
    popup.watchAdRewardCashIcon = ref(adIcon.object());
    nav.freeCashSocialPopup = ref(popup);
}

void buildShare(Object& canvas, MainMenuManager& nav) {
    World& world = canvas.world();
    Object& w = window(canvas, "ShareRewardPopup");
    resize(w, {800, 500});
    auto& popup = w.parentObject()->addComponent<ShareRewardPopup>();
    popup.mainMenuManager = engine::Ref<MainMenuNavigation>(&nav);
    popup.rewardCash = 150;
    popup.storePageUrl = appStorePageUrl();
    rewire(*w.findChild("CloseButton"), popup, "ShareRewardPopup.OnClick_Close");
    localise(*w.findChild("Title")->getComponent<engine::Text>(), WordIDs::InviteFriendsID);
    // Index 0 is the grey sprite for not available, index 1 the coloured one for available. The
    // ad's image uses the same two sprites, so both rows show their state alike.
    popup.shareAvailableSprite = {plain(world, "menu/share_off", {0.6f, 0.6f, 0.6f, 1}),
                                  plain(world, "menu/share_on", kGo)};
    popup.adAvailableSprite = popup.shareAvailableSprite;
    engine::Image& shareImg =
        addPanel(w, "ShareAvailableImg", centred({-250, 100}, {64, 64}), Color::white());
    shareImg.setRaycastTarget(false);
    popup.shareAvailableImg = ref(shareImg);
    // Made at its full width of 420; the popup gets the handle and is the one to show progress
    // with it, as with the ad's bar below.
    engine::Image& shareBar = addPanel(w, "ShareFillBar", centred({50, 60}, {420, 16}), kGo);
    shareBar.setRaycastTarget(false);
    popup.shareFillBar = ref(shareBar);
    popup.shareAndEarnText = ref(addText(w, "ShareAndEarnText", centred({50, 100}, {460, 44}), "", 26));
    engine::Button& share = addButton(w, "ShareAndInviteButton", centred({0, -10}, {300, 70}), "", kGo, popup,
                                      "ShareRewardPopup.OnClick_ShareAndInvite");
    localise(label(share), WordIDs::InviteID);
    engine::Image& adImg = addPanel(w, "AdAvailableImg", centred({-250, -100}, {64, 64}), Color::white());
    adImg.setRaycastTarget(false);
    popup.adAvailableImg = ref(adImg);
    engine::Image& adBar = addPanel(w, "AdFillBar", centred({50, -130}, {420, 16}), kGo);
    adBar.setRaycastTarget(false);
    popup.adFillBar = ref(adBar);
    addWatchAdButton(w, "WatchAdButton", {50, -90}, popup, "ShareRewardPopup.OnClick_WatchAd");
    nav.shareRewardPopup = ref(popup);
}

// The exit popup differs from the others: it is found directly on the canvas, its component sits
// on the popup object itself, and it gets no link to the menu manager. Only its quit button is
// rewired, and its other buttons keep what they had.
void buildRateUsAndExit(Object& canvas, MainMenuManager& nav) {
    Object& w = window(canvas, "RateUsPopup");
    auto& rate = w.parentObject()->addComponent<RateUsPopup>();
    rate.mainMenuManager = engine::Ref<MainMenuNavigation>(&nav);
    rewire(*w.findChild("CloseButton"), rate, "RateUsPopup.OnClick_Close");
    nav.rateUsPopup = ref(rate);

    Object& exit = *canvas.findChild("ExitPopup");
    auto& popup = exit.addComponent<ExitMenuPopup>();
    rewire(*exit.findChild("Window/QuitButton"), popup, "ExitMenuPopup.OnClick_ExitGame");
    localise(*exit.findChild("Window/Title")->getComponent<engine::Text>(), WordIDs::ExitID);
    nav.exitMenuPopup = ref(popup);
}

// The offer belongs to the start screen, not to the popups: its objects are made under
// "Screens/StartMenu" and are shown and hidden with that screen. The link goes one way, as the
// offer knows the menu manager but is not stored in it.
void buildSpecialOffer(Object& canvas, MainMenuManager& nav) {
    Object& start = *canvas.findChild("Screens/StartMenu");
    Object& root = engine::createUiObject(start, "SpecialOffer", RectSpec::stretch());
    auto& offer = root.addComponent<SpecialOffer>();
    offer.mainMenuManager = engine::Ref<MainMenuNavigation>(&nav);
    engine::Button& banner =
        addButton(root, "OfferIsAvailable", centred({0, 250}, {300, 60}), "", {0.78f, 0.12f, 0.2f, 1});
    localise(label(banner), WordIDs::SPECIALOFFERID);
    // The banner ends at x = 150 and this 64-wide button begins at 190 - 32 = 158, so they stand
    // side by side. Neither has an operation attached here; the offer receives both as handles.
    engine::Button& host = addButton(root, "Hostess", centred({190, 250}, {64, 64}), "", Color::white());
    picture(*host.object().getComponent<engine::Image>(), hostessSprite(canvas.world()));
    offer.offerIsAvailable = ref(banner);
    offer.hostess = ref(host);
    // On a tall canvas the showroom farmer stands taller: the banner goes up, clear of the hat.
    auto& tall = root.addComponent<TallScreenLayout>();
    // Both move up by the same 110 units, from 250 to 360, and keep their x, so the pair stays
    // together.
    tall.add(*banner.object().getComponent<engine::RectTransform>(), {0, 360});
    tall.add(*host.object().getComponent<engine::RectTransform>(), {190, 360});
    // Made after the banner and the hostess, so it is drawn over them where they overlap. It
    // starts hidden, and the offer holds the handle that opens it.
    engine::Image& panel =
        addPanel(root, "OfferPopup", centred({0, 0}, {600, 340}), {0.96f, 0.93f, 0.84f, 1});
    wordText(panel.object(), "Title", {0, 120}, {560, 50}, WordIDs::SPECIALOFFERID, 34);
    wordText(panel.object(), "Message", {0, 50}, {560, 50}, WordIDs::SpecialOfferForyouID, 26);
    engine::Button& want = addButton(panel.object(), "WantOfferButton", centred({-140, -90}, {240, 70}), "",
                                     kGo, offer, "SpecialOffer.OnClick_WantOffer");
    localise(label(want), WordIDs::WatchAdID);
    engine::Button& dont = addButton(panel.object(), "DontWantButton", centred({140, -90}, {240, 70}), "",
                                     kButton, offer, "SpecialOffer.OnClick_DontWant");
    localise(label(dont), WordIDs::IdontWantID);
    panel.object().setActive(false);
    offer.offerPopup = ref(panel.object());
}

} // namespace

// The prizes in the order of the sectors, each with label, amount and chance. The chances add up
// to 100, so each can be read as a percentage: the piece worth 1000 has 5. Changing one means
// adjusting another to keep that sum. The list is built at the first call and lives until the
// program ends, so the reference stays valid.
const std::vector<SpinPiece>& luckySpinPieces() {
    static const std::vector<SpinPiece> pieces{
        {"Try Again", 0, 20}, {"Cash", 100, 20}, {"Cash", 250, 15},     {"Gift", 300, 15},
        {"Bus", 500, 10},     {"Cash", 150, 10}, {"Free Cash", 750, 5}, {"Region", 1000, 5},
    };
    return pieces;
}

// One amount for each day of the calendar, seven in all, from 200 on the first day to 1000 on the
// last. Adding a value adds a day, because the calendar is built from this list.
const std::vector<int>& dailyRewardValues() {
    static const std::vector<int> values{200, 300, 400, 500, 600, 800, 1000};
    return values;
}

// Sets up the shared services and touches no canvas. The timers are keyed by the number of their
// TimerButtonIDs value and run for one hour, three hours (10800 seconds) and one day (86400
// seconds). The words loaded at the end are needed early: the settings read each language's name
// while they are being built.
void configureRewardKits(World& world) {
    engine::TimerButtons& timers = world.service<engine::TimerButtons>();
    timers.configure(static_cast<int>(TimerButtonIDs::HourlyGift),
                     {.name = "HourlyGift", .lengthSeconds = 3600.0});
    timers.configure(static_cast<int>(TimerButtonIDs::LuckySpinWheel),
                     {.name = "LuckySpinWheel", .lengthSeconds = 3.0 * 3600.0});
    timers.configure(static_cast<int>(TimerButtonIDs::ShareReward),
                     {.name = "ShareReward", .lengthSeconds = 24.0 * 3600.0});
    engine::CalendarSettings calendar;
    // Each day is made from its amount written as text, so the first day gets "200".
    for (int v : dailyRewardValues())
        calendar.days.push_back({std::to_string(v)});
    calendar.waitSeconds = 24.0 * 3600.0;
    world.service<engine::DailyCalendar>().configure(std::move(calendar));
    LoadGameWords(world);
}

// Run this once for a canvas that already has its windows and start screen, because a second run
// would add every component and control again. The builders do not depend on one another's
// results. The frame-rate display gets an object of its own in the world, outside the canvas.
void buildMenuPopups(Object& canvas, MainMenuManager& nav) {
    buildSettings(canvas, nav);
    buildDailyReward(canvas, nav);
    buildGift(canvas, nav);
    buildLuckySpin(canvas, nav);
    buildFreeCash(canvas, nav);
    buildShare(canvas, nav);
    buildRateUsAndExit(canvas, nav);
    buildSpecialOffer(canvas, nav);
    canvas.world().createObject("FPSDisplay").addComponent<FPSDisplay>();
}

} // namespace content
