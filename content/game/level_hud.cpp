/*
 * Builds the interface of a level in code: one canvas with the gameplay panel, the on-foot and
 * vehicle controls, the objective, pause and game-over windows and the loading panel.
 * buildLevelHud makes the canvas and its HudMenuManager, then calls one builder per part. The
 * builders create the objects, add the components that drive them and fill in the references
 * between those components and the hud. Buttons reach the managers through operation names held as
 * strings, so the operations have to be registered under exactly these names.
 */
#include "content/game/level_hud.h"

#include <algorithm>
#include <string>

#include "content/game/default_data.h"
#include "content/game/game_assets.h"
#include "content/game/menu_skin.h"
#include "content/game/menu_widgets.h"
#include "content/game/menu_words.h"
#include "content/game/player_templates.h"
#include "level/dialogue_system.h"
#include "level/game_over_menu_manager.h"
#include "level/game_pause_menu_manager.h"
#include "level/gameplay_menu_manager.h"
#include "level/hud_menu_manager.h"
#include "level/level_objective_menu_manager.h"
#include "level/level_record.h"
#include "menus/scene_loading.h"
#include "meta/ask_rate_us.h"
#include "meta/switch_toggle.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/world.h"
#include "platform/kits/minimap/minimap_camera.h"
#include "platform/kits/minimap/minimap_item.h"
#include "platform/kits/minimap/minimap_renderer.h"
#include "platform/kits/minimap/minimap_route.h"
#include "platform/kits/touch/joystick.h"
#include "platform/kits/vehicle/vehicle_buttons.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/key_button.h"
#include "platform/ui/press_spring.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_skin.h"
#include "platform/visual/animator.h"
#include "platform/visual/line_renderer.h"
#include "world/parts/third_person_control.h"

using engine::Color;
using engine::Object;
using engine::RectSpec;
using engine::Vec2;
using engine::World;

namespace content {

namespace {

// Colours by role. kGo marks the button that carries on, such as Play or Resume, and the filled
// part of the sliders; kButton serves Pause and Retry, and kQuiet the ways out, such as Main Menu
// and Later. The alpha of kCard is also the end value of the field card's fade.
const Color kGo = skin::colour::primary;
const Color kButton = skin::colour::secondary;
const Color kQuiet = skin::colour::neutral;
const Color kCard = skin::colour::plate;
const Color kWindowColour = skin::colour::window;
using skin::Icon;

// Deduces T from the argument, so a reference field can be filled without naming its type. Where
// the field holds a base type, as the owner in switchToggle does, the Ref is spelled out instead.
template <class T>
engine::Ref<T> ref(T& target) {
    return engine::Ref<T>(target);
}

// Looks the picture up by name in the world's Sprites service, so the assets and the skin have to
// be registered before a HUD is built.
std::shared_ptr<const engine::Sprite> picture(World& world, const std::string& name) {
    return world.service<engine::Sprites>().find(name);
}

// A rectangle anchored at a point of its parent (0..1 each way), its pivot there too.
RectSpec at(Vec2 anchor, Vec2 position, Vec2 size) {
    // With both anchors on one point the size is sizeDelta alone, whatever the parent's size, and
    // the pivot there turns the position into an inset. The minimap frame, at {1, 1} with {-24,
    // -24} and 236 wide, thus reaches from 260 to 24 units left of its parent's right edge.
    return RectSpec{.anchorMin = anchor,
                    .anchorMax = anchor,
                    .pivot = anchor,
                    .anchoredPosition = position,
                    .sizeDelta = size};
}

// An animator track fading the alpha of an interface image (which the animator cannot tint by
// itself) below the animator's object.
engine::AnimatorTrack imageFade(std::string target) {
    // Custom hands the keyed value to the function below, which reads only its x, as the alpha.
    // The track is returned without keys; the callers chain them on with key(time, alpha).
    engine::AnimatorTrack track{.kind = engine::AnimatorTrackKind::Custom, .target = std::move(target)};
    track.apply = [](Object& o, engine::Vec4 value) {
        if (auto* image = o.getComponent<engine::Image>()) {
            Color c = image->color();
            // Only the alpha is replaced, so the image keeps its red, green and blue. A value past
            // the range, say 1.2, is held at 1.
            c.a = std::clamp(value.x, 0.0f, 1.0f);
            image->setColor(c);
        }
    };
    return track;
}

Object& group(Object& parent, std::string name) {
    return engine::createUiObject(parent, std::move(name), RectSpec::stretch());
}

engine::Text& light(engine::Text& text) {
    text.setColor(Color::white());
    return text;
}

// White, bold and outlined: a text straight over the 3D view.
engine::Text& overTheView(engine::Text& text) {
    light(text).setBold(true);
    text.setEffect(engine::TextEffect::Outline, {0.04f, 0.08f, 0.03f, 0.9f}, 2.0f);
    return text;
}

// A card behind texts over the view, rounded like the rest of the skin.
engine::Image& card(Object& parent, std::string name, const RectSpec& layout) {
    engine::Image& c = addPanel(parent, std::move(name), layout, kCard);
    engine::applySkinSprite(c, skin::kPanel);
    return c;
}

engine::Button& withIcon(engine::Button& button, Icon icon) {
    addButtonIcon(button, icon);
    return button;
}

// A button whose label shows the word `word` of the chosen language.
engine::Button& worded(engine::Button& button, std::string_view word) {
    showWordOn(button.object(), "Label", word);
    return button;
}

// A window whose title shows the word `word` of the chosen language.
Object& titled(Object& window, std::string_view word) {
    showWordOn(window, "Title", word);
    return window;
}

// A window over a dimmed screen; the dimmer takes the pointer so nothing beneath is pressed.
Object& window(Object& parent, std::string name, Vec2 size, std::string title) {
    // Callers get the child "Window" to fill, not the outer popup. They reach the outer object
    // again through parentObject and put the manager there, so that it sits above the dimmer and
    // the window alike.
    Object& popup = addPopupPanel(parent, std::move(name), std::move(title), size);
    return *popup.findChild("Window");
}

// A window without a dimmer of its own (it sits over another).
Object& plainWindow(Object& parent, std::string name, const RectSpec& layout, std::string title) {
    engine::Image& w = addPanel(parent, std::move(name), layout, kWindowColour);
    engine::applySkinSprite(w, skin::kWindow);
    // The title's centre lies 40 units below the top edge, and it is 40 narrower than the window:
    // for 800 by 560 that is y = 280 - 40 = 240 and a width of 760, 20 clear on either side.
    addText(w.object(), "Title",
            centred({0, layout.sizeDelta.y * 0.5f - 40.0f}, {layout.sizeDelta.x - 40.0f, 48.0f}),
            std::move(title), 34)
        .setBold(true);
    return w.object();
}

engine::Slider& slider(Object& parent, const std::string& name, Vec2 position) {
    engine::Image& track = addPanel(parent, name, centred(position, {300, 26}), {0.55f, 0.55f, 0.55f, 1});
    engine::applySkinSprite(track, skin::kTrack);
    // Pinned to the track's left edge at full height and zero width, so nothing shows until the
    // slider sizes it; the pivot on the left makes it grow to the right.
    Object& fill = engine::createUiObject(
        track.object(), "Fill",
        RectSpec{.anchorMin = {0, 0}, .anchorMax = {0, 1}, .pivot = {0, 0.5f}, .sizeDelta = {0, 0}});
    fill.addComponent<engine::Image>().setColor(kGo);
    fill.getComponent<engine::Image>()->setRaycastTarget(false);
    engine::applySkinSprite(*fill.getComponent<engine::Image>(), skin::kTrack);
    auto& s = track.object().addComponent<engine::Slider>();
    s.setFillRect(fill.getComponent<engine::RectTransform>());
    return s;
}

engine::Toggle& switchToggle(GamePauseMenuManager& pause, Object& parent, const std::string& name,
                             Vec2 position) {
    World& world = parent.world();
    Object& o = engine::createUiObject(parent, name, centred(position, {110, 50}));
    o.addComponent<engine::Image>().setSprite(picture(world, sprite::kSwitchOn));
    auto& toggle = o.addComponent<engine::Toggle>();
    // The 42-unit knob starts 30 left of the centre of the 110 by 50 switch. It covers x -51 to
    // -9, which leaves 4 units to the left edge at -55, the same as above and below it.
    Object& handle = engine::createUiObject(o, "Handle", centred({-30, 0}, {42, 42}));
    auto& knob = handle.addComponent<engine::Image>();
    knob.setSprite(picture(world, sprite::kHandle));
    knob.setRaycastTarget(false);
    auto& sw = o.addComponent<SwitchToggle>();
    sw.gamePauseMenuManager = engine::Ref<SwitchToggleOwner>(&pause);
    sw.toggle = ref(toggle);
    sw.uiHandleRectTransform =
        engine::Ref<engine::RectTransform>(handle.getComponent<engine::RectTransform>());
    // Both lists run off first, then on, and have to keep the same order. The handle looks alike
    // in both states and so appears twice.
    sw.backgroundSprites = {picture(world, sprite::kSwitchOff), picture(world, sprite::kSwitchOn)};
    sw.handleSprites = {picture(world, sprite::kHandle), picture(world, sprite::kHandle)};
    return toggle;
}

// Fills the object that already carries the GameplayMenuManager and gives the manager references
// to the parts it drives. The canvas is used only to reach the world; the parts hang from the
// manager's own object, so hiding that hides them together.
void buildGameplay(Object& canvas, HudMenuManager& hud, GameplayMenuManager& gameplay) {
    World& world = canvas.world();
    Object& panel = gameplay.object();
    gameplay.hudMenu = ref(hud);

    addButton(panel, "PauseButton", at({0, 1}, {24, -24}, {84, 72}), "II", kButton, gameplay,
              "GameplayMenuManager.OnClick_Pause")
        .object()
        .findChild("Label")
        ->getComponent<engine::Text>()
        ->setFontSize(32);

    engine::Image& frame =
        addPanel(panel, "MinimapFrame", at({1, 1}, {-24, -24}, {236, 236}), {0.1f, 0.14f, 0.1f, 0.85f});
    engine::applySkinSprite(frame, skin::kPanel);
    // Each image has its own pointer flag, so frame and map both have to give theirs up for a
    // touch on the minimap to reach what lies beneath.
    frame.setRaycastTarget(false);
    engine::Image& map = addPanel(frame.object(), "Minimap", RectSpec::stretch(8.0f), Color::white());
    map.setRaycastTarget(false);
    gameplay.minimap = ref(map.object().addComponent<engine::MinimapRenderer>());

    // The route is drawn in the world (for the minimap's camera, and seen on the ground too).
    Object& route = engine::createUiObject(panel, "RouteDisplay", RectSpec::stretch());
    route.setLayer(kMinimapOnlyLayer);
    auto& line = route.addComponent<engine::LineRenderer>();
    // The route object hangs in the interface tree, but its points are positions in the world, so
    // the panel's rectangle has no bearing on where the line runs.
    line.setUseWorldSpace(true);
    auto& display = route.addComponent<engine::MinimapRoute>();
    display.lineColor = {0.15f, 0.85f, 1.0f, 0.85f};
    display.lineWidth = 1.2f;
    gameplay.minimapRoute = ref(display);

    engine::Image& bar =
        addPanel(panel, "ProgressBar", at({0.5f, 1}, {0, -30}, {420, 28}), {0.2f, 0.2f, 0.2f, 0.8f});
    engine::applySkinSprite(bar, skin::kTrack);
    Object& fill = engine::createUiObject(
        bar.object(), "Fill",
        RectSpec{.anchorMin = {0, 0}, .anchorMax = {0, 1}, .pivot = {0, 0.5f}, .sizeDelta = {0, 0}});
    fill.addComponent<engine::Image>().setColor(kGo);
    fill.getComponent<engine::Image>()->setRaycastTarget(false);
    engine::applySkinSprite(*fill.getComponent<engine::Image>(), skin::kTrack);
    auto& progress = bar.object().addComponent<engine::Slider>();
    progress.setFillRect(fill.getComponent<engine::RectTransform>());
    // The bar only reports progress: the player cannot drag it, and the starting zero is set
    // without calling the slider's listeners.
    progress.setInteractable(false);
    progress.setValueWithoutNotify(0.0f);
    bar.object().setActive(false);
    gameplay.progressBar = ref(progress);

    // The top centre is stacked: the progress bar takes 30 to 58 units below the edge, this card
    // 76 to 148, and the caution sign of the on-foot controls starts at 160, so the three do not
    // overlap.
    engine::Image& info = card(panel, "InfoPopup", at({0.5f, 1}, {0, -76}, {620, 72}));
    info.setRaycastTarget(false);
    gameplay.inforPopupText = ref(light(addText(info.object(), "InfoText", RectSpec::stretch(8.0f), "", 30)));
    info.object().setActive(false);
    gameplay.infoPopup = ref(info.object());

    // The field card slides in as a whole: its animator sits on a holder that stays active.
    Object& holder = engine::createUiObject(panel, "FieldInfo", at({0, 0.5f}, {24, 80}, {360, 120}));
    engine::Image& fieldCard = card(holder, "Card", RectSpec::stretch());
    fieldCard.setRaycastTarget(false);
    gameplay.fieldOwnerNameText =
        ref(light(addText(fieldCard.object(), "OwnerName", centred({0, 24}, {340, 40}), "", 28)));
    gameplay.fieldOwnerNameText->setBold(true);
    gameplay.fieldTypeNameText =
        ref(light(addText(fieldCard.object(), "FieldTypeName", centred({0, -24}, {340, 36}), "", 24)));
    fieldCard.object().setActive(false);
    auto& cardAnimator = holder.addComponent<engine::Animator>();
    // The card is made active at time 0, as the fade begins. The alpha ends at kCard.a rather than
    // 1, so the shown card keeps the skin's own opacity.
    engine::AnimatorClip show{.name = "Show", .duration = 0.3f};
    show.tracks.push_back(
        engine::AnimatorTrack{.kind = engine::AnimatorTrackKind::Active, .target = "Card"}.key(0.0f, 1.0f));
    show.tracks.push_back(imageFade("Card").key(0.0f, 0.0f).key(0.3f, kCard.a));
    // Here the switch-off has to come last: with Step the Active value holds at 1 until the key at
    // 0.3, the moment the alpha reaches 0. Switched off any earlier, the card would vanish in the
    // middle of its fade.
    engine::AnimatorClip hide{.name = "Hide", .duration = 0.3f};
    hide.tracks.push_back(imageFade("Card").key(0.0f, kCard.a).key(0.3f, 0.0f));
    hide.tracks.push_back(engine::AnimatorTrack{.kind = engine::AnimatorTrackKind::Active,
                                                .target = "Card",
                                                .interpolation = engine::AnimatorInterpolation::Step}
                              .key(0.0f, 1.0f)
                              .key(0.3f, 0.0f));
    cardAnimator.addClip(show);
    cardAnimator.addClip(hide);
    cardAnimator.addTransition({.trigger = "ShowFieldInfo", .clip = "Show"});
    cardAnimator.addTransition({.trigger = "HideFieldInfo", .clip = "Hide"});
    gameplay.fieldInfoAnim = ref(cardAnimator);

    // The conversation: the whole panel is its tap button.
    engine::Image& talk = card(panel, "DialoguePanel", at({0.5f, 0}, {0, 40}, {640, 130}));
    auto& dialogue = talk.object().addComponent<DialogueSystem>();
    auto& tap = talk.object().addComponent<engine::Button>();
    tap.onClick.addCall(dialogue, "DialogueSystem.NextDialogue");
    tap.onClick.addCall(dialogue, "DialogueSystem.CancelAutoNextInvoke");
    dialogue.infoText = ref(light(addText(talk.object(), "InfoText", RectSpec::stretch(16.0f), "", 30,
                                          engine::TextAnchor::MiddleLeft)));
    showWord(light(addText(talk.object(), "TapHint", at({1, 0}, {-10, 6}, {120, 26}), "tap >", 18,
                           engine::TextAnchor::LowerRight)),
             "TapHintID")
        .setColor({1, 1, 1, 0.6f});
    talk.object().addComponent<engine::AudioSource>();
    dialogue.typingSound = world.service<engine::AudioClips>().find(clip::kTyping);
    talk.object().setActive(false);
    gameplay.dialogueSystem = ref(dialogue);

    // The dimmer blinks the screen dark and back; it never takes the pointer.
    engine::Image& dimmer = addPanel(panel, "Dimmer", RectSpec::stretch(), {0, 0, 0, 0});
    dimmer.setRaycastTarget(false);
    auto& blink = dimmer.object().addComponent<engine::Animator>();
    engine::AnimatorClip clip{.name = "Blink", .duration = 0.7f};
    // Full dark comes after 0.25 seconds and the view is clear again at 0.7, so the way back takes
    // 0.45. The last key falls on the clip's duration; moving one means moving the other.
    clip.tracks.push_back(imageFade("").key(0.0f, 0.0f).key(0.25f, 1.0f).key(0.7f, 0.0f));
    blink.addClip(clip);
    blink.addTransition({.trigger = "Blink", .clip = "Blink", .restart = true});
    // The animator sits on the dimmer itself, unlike the field card's, so the object has to be
    // active before a blink can play. The manager is given the object, through which it can reach
    // the animator too.
    dimmer.object().setActive(false);
    gameplay.dimmer = ref(dimmer.object());
}

// Both sticks, the action button and the caution sign hang below one object with the
// ThirdPersonControl, which gets references to the whole objects so that it can switch them one by
// one. Lift stick, button and caution start hidden, so activating the set shows just the move
// stick at first.
Object& buildOnFootControls(Object& canvas) {
    World& world = canvas.world();
    Object& set = group(canvas, "TPSControls");
    auto& control = set.addComponent<ThirdPersonControl>();
    engine::Joystick& move =
        engine::createJoystick(set, "Joystick", at({0, 0}, {60, 50}, {230, 230}), engine::JoystickRole::Move);
    engine::Joystick& lift = engine::createJoystick(set, "DroneJoystick", at({1, 0}, {-60, 50}, {230, 230}),
                                                    engine::JoystickRole::Lift);
    for (engine::Joystick* stick : {&move, &lift}) {
        stick->getComponent<engine::Image>()->setSprite(picture(world, skin::kRound));
        if (Object* knob = stick->object().findChild("Handle"))
            knob->getComponent<engine::Image>()->setSprite(picture(world, skin::kRound));
    }
    lift.object().setActive(false);
    control.joystickToggle = ref(move.object());
    control.droneJoystickToggle = ref(lift.object());

    engine::Image& action = addPanel(set, "ActionButton", at({1, 0}, {-80, 300}, {140, 140}), kButton,
                                     picture(world, skin::kRound));
    // The KeyButton ties the press to the E key, so no operation is bound here. The label below
    // names the same key and has to change along with it.
    action.object().addComponent<engine::KeyButton>().setKey(engine::Key::E);
    addText(action.object(), "Label", RectSpec::stretch(), "E", 48).setBold(true);
    action.object().addComponent<engine::PressSpring>();
    action.object().setActive(false);
    control.actionButton = ref(action.object());

    engine::Image& caution = addPanel(set, "Caution", at({0.5f, 1}, {0, -160}, {96, 96}), Color::white(),
                                      picture(world, sprite::kCaution));
    caution.setRaycastTarget(false);
    showWord(overTheView(
                 addText(caution.object(), "Label", centred({0, -70}, {360, 40}), "Too high! Fly lower", 26)),
             "TooHighID");
    caution.object().setActive(false);
    control.caution = ref(caution.object());
    set.setActive(false);
    return set;
}

// Any type other than Steering and Tilt, Buttons included, drives with buttons.
engine::DrivingScheme drivingScheme(ControlsType type) {
    switch (type) {
    case ControlsType::Steering:
        return engine::DrivingScheme::SteeringWheel;
    case ControlsType::Tilt:
        return engine::DrivingScheme::Tilt;
    default:
        return engine::DrivingScheme::Buttons;
    }
}

// Builds the control set for the scheme in the player's record, or for buttons when there is no
// record, then finds the kit's controls by name to dress them. The record is read once, while the
// HUD is built.
Object& buildVehicleControls(Object& canvas, GameplayMenuManager& gameplay) {
    const PlayerData* record = LiveRecord();
    const ControlsType type = record != nullptr ? record->controlsType : ControlsType::Buttons;
    engine::VehicleButtons& buttons =
        engine::createVehicleControls(canvas, "VehicleControls", drivingScheme(type));
    if (record != nullptr) {
        const int layout = type == ControlsType::Steering ? record->steeringControlLayoutIndex
                           : type == ControlsType::Tilt   ? record->tiltControlLayoutIndex
                                                          : record->buttonControlLayoutIndex;
        // Each scheme has its own saved layout index. One the scheme does not have, such as 3
        // where there are 3 layouts (0 to 2), is ignored, and the set keeps the layout it was
        // created with.
        if (layout >= 0 && layout < engine::VehicleButtons::layoutCount(drivingScheme(type)))
            buttons.setScheme(drivingScheme(type), layout);
    }
    // What each driving control does, where the kit leaves it unsaid: arrows to steer, words
    // for the pedals, on the skin's rounded pads.
    struct Caption {
        const char* control;
        const char* text;
        const char* word; ///< the text's word in the chosen language, if it has one
    };
    const Caption captions[] = {{"Left", "", ""},
                                {"Right", "", ""},
                                {"Throttle", "Gas", "GasID"},
                                {"Brake", "Brake", "BrakeID"},
                                {"Handbrake", "P", ""}};
    for (const auto& [name, caption, word] : captions) {
        // A control that the current set does not contain is passed over, so one table serves all
        // the schemes.
        Object* control = buttons.object().findChild(name);
        if (control == nullptr)
            continue;
        if (auto* pad = control->getComponent<engine::Image>())
            engine::applySkinSprite(*pad, skin::kPanel);
        // A control that already has a text keeps it, as a second label would be drawn over the
        // first. Its pad has been restyled by then either way.
        if (control->getComponentInChildren<engine::Text>(true) != nullptr)
            continue;
        if (*caption != '\0') {
            engine::Text& label =
                overTheView(addText(*control, "Label", RectSpec::stretch(4.0f), caption, 30));
            if (*word != '\0')
                showWord(label, word);
            continue;
        }
        const float side = 64.0f;
        // Only controls without a text arrive here. Left gets the Previous arrow and any other
        // name the Next one, so a further row without text would need a case of its own.
        addPanel(*control, "Icon", centred({0, 0}, {side, side}), Color::white(),
                 picture(canvas.world(),
                         skin::iconName(std::string_view(name) == "Left" ? Icon::Previous : Icon::Next)))
            .setRaycastTarget(false);
    }
    if (Object* dash = buttons.object().findChild("Dashboard"))
        if (auto* plate = dash->getComponent<engine::Image>()) {
            engine::applySkinSprite(*plate, skin::kPanel);
            plate->setColor(kCard);
        }
    // The cutter switch: the kit makes its place, the level its button and hint.
    if (Object* cutter = buttons.object().findChild("HarvesterControl")) {
        // Set, not left to the set's first wake: the set starts hidden.
        buttons.HarvesterControl = engine::Ref<Object>(cutter);
        // A button the kit has already put there is reused; label and hint text below are likewise
        // added only where none is found.
        engine::Button* button = cutter->getComponent<engine::Button>();
        if (button == nullptr)
            button = &cutter->addComponent<engine::Button>();
        button->onClick.addCall(gameplay, "GameplayMenuManager.On_ClickHarvester");
        if (cutter->findChild("Label") == nullptr)
            showWord(overTheView(addText(*cutter, "Label", RectSpec::stretch(4.0f), "Cutter", 24)),
                     "CutterID");
        if (Object* hint = cutter->findChild("Hint");
            hint != nullptr && hint->getComponent<engine::Text>() == nullptr)
            showWord(
                overTheView(addText(*hint, "Text", centred({0, 0}, {300, 40}), "Switch the cutter on", 24)),
                "CutterHintID");
    }
    buttons.object().setActive(false);
    return buttons.object();
}

LevelObjectiveMenuManager& buildObjective(Object& canvas, HudMenuManager& hud, int mapIndex) {
    World& world = canvas.world();
    Object& w = titled(window(canvas, "LevelObjectiveMenu", {820, 470}, "Objective"), "ObjectiveID");
    Object& root = *w.parentObject();
    auto& objective = root.addComponent<LevelObjectiveMenuManager>();
    objective.hudMenu = ref(hud);
    const auto objectives = levelObjectives();
    // The lower bound is tested before the cast, as -1 would turn into a huge unsigned number. For
    // an index outside the table the manager's levelObjectives stays as it was created.
    if (mapIndex >= 0 && static_cast<std::size_t>(mapIndex) < objectives.size())
        objective.levelObjectives = objectives[static_cast<std::size_t>(mapIndex)];
    // Pushed in level order, so that entry i is the picture of level i. A negative map index falls
    // back to map 0: std::max(-1, 0) gives 0.
    for (int i = 0; i < kLevelsPerMap; ++i)
        objective.levelImagesprites.push_back(picture(world, sprite::level(std::max(mapIndex, 0), i)));
    engine::Image& image = addPanel(w, "LevelImage", centred({-250, 20}, {240, 240}), Color::white());
    image.setRaycastTarget(false);
    objective.levelImage = ref(image);
    // The frame stands out 11 units round the picture (262 against 240) and ends at x = -250 + 131
    // = -119. The description card starts at 130 - 245 = -115, so the two are 4 units apart.
    addPanel(w, "LevelImageFrame", centred({-250, 20}, {262, 262}), Color::white(),
             picture(world, skin::kFrame))
        .setType(engine::ImageType::Sliced);
    // On a dark card, so that the objective's highlighted words read.
    card(w, "LevelDescriptionCard", centred({130, 20}, {490, 262})).setColor({0.1f, 0.18f, 0.09f, 0.92f});
    objective.levelDescription = ref(light(addText(w, "LevelDescription", centred({130, 20}, {460, 240}), "",
                                                   28, engine::TextAnchor::UpperLeft)));
    objective.typingSound = world.service<engine::AudioClips>().find(clip::kTyping);
    worded(withIcon(addButton(w, "PlayButton", centred({0, -180}, {260, 76}), "Play", kGo, objective,
                              "LevelObjectiveMenuManager.OnClick_Play"),
                    Icon::Play),
           "PlayID");
    hud.levelObjectiveMenu = ref(objective);
    return objective;
}

// The manager goes on the outer popup, the controls into the window. The setting rows are 60 units
// apart, at y = 80, 20, -40 and -100, each with its label on the left and its switch or slider on
// the right.
void buildPause(Object& canvas, HudMenuManager& hud) {
    Object& w = titled(window(canvas, "PauseMenu", {760, 560}, "Paused"), "PausedID");
    Object& root = *w.parentObject();
    auto& pause = root.addComponent<GamePauseMenuManager>();
    pause.hudMenu = ref(hud);
    // Prefix of the operation names: with "OnClick_Resume" it gives
    // "GamePauseMenuManager.OnClick_Resume". The compiler cannot check these strings, so renaming
    // an operation means changing it here too.
    const std::string op = "GamePauseMenuManager.";
    worded(withIcon(addButton(w, "ResumeButton", centred({0, 160}, {300, 70}), "Resume", kGo, pause,
                              op + "OnClick_Resume"),
                    Icon::Play),
           "ResumeID");
    showWord(
        addText(w, "MusicLabel", centred({-200, 80}, {220, 40}), "Music", 28, engine::TextAnchor::MiddleLeft),
        "BGMID");
    pause.bgmToggle = ref(switchToggle(pause, w, "BgmToggle", {60, 80}));
    showWord(
        addText(w, "SoundLabel", centred({-200, 20}, {220, 40}), "Sound", 28, engine::TextAnchor::MiddleLeft),
        "SoundID");
    pause.soundFxToggle = ref(switchToggle(pause, w, "SoundFxToggle", {60, 20}));
    showWord(addText(w, "VolumeLabel", centred({-200, -40}, {220, 40}), "Volume", 28,
                     engine::TextAnchor::MiddleLeft),
             "VolumeID");
    pause.gameVolumeSlider = ref(slider(w, "GameVolumeSlider", {110, -40}));
    showWord(addText(w, "CameraLabel", centred({-200, -100}, {220, 40}), "Camera", 28,
                     engine::TextAnchor::MiddleLeft),
             "CameraID");
    pause.cameraSensitivitySlider = ref(slider(w, "CameraSensitivitySlider", {110, -100}));
    worded(addButton(w, "RetryButton", centred({-150, -200}, {240, 70}), "Retry", kButton, pause,
                     op + "OnClick_Retry"),
           "RetryID");
    worded(withIcon(addButton(w, "MainMenuButton", centred({150, -200}, {240, 70}), "Main Menu", kQuiet,
                              pause, op + "OnClick_MainMenu"),
                    Icon::Back),
           "MainMenuID");
    hud.pauseMenu = ref(pause);
}

// Four panels share one dimmed root that carries the GameOverMenuManager: completed, reward,
// failed and the rating prompt. They are plain windows because the root does the dimming, and the
// manager gets a reference to each.
void buildGameOver(Object& canvas, HudMenuManager& hud) {
    World& world = canvas.world();
    engine::Image& screen = addPanel(canvas, "GameOverMenu", RectSpec::stretch(), {0, 0, 0, 0.6f});
    Object& root = screen.object();
    auto& over = root.addComponent<GameOverMenuManager>();
    over.hudMenu = ref(hud);
    const std::string op = "GameOverMenuManager.";

    // The reward panel lies over the middle of the completed panel, its buttons below it.
    Object& complete =
        titled(plainWindow(root, "LevelCompletePopup", centred({0, 0}, {800, 560}), "Level Complete!"),
               "LevelCompleteID");
    addPanel(complete, "Coin", centred({-100, 150}, {56, 56}), Color::white(),
             picture(world, skin::iconName(Icon::Coin)))
        .setRaycastTarget(false);
    over.rewardCash = ref(addText(complete, "RewardCash", centred({40, 150}, {200, 60}), "0", 44,
                                  engine::TextAnchor::MiddleLeft));
    worded(addButton(complete, "RetryButton", centred({-260, -215}, {220, 76}), "Retry", kButton, over,
                     op + "OnClick_Retry"),
           "RetryID");
    worded(withIcon(addButton(complete, "NextButton", centred({0, -215}, {260, 76}), "Next", kGo, over,
                              op + "OnClick_Next"),
                    Icon::Play),
           "NextID");
    worded(withIcon(addButton(complete, "MainMenuButton", centred({260, -215}, {220, 76}), "Main Menu",
                              kQuiet, over, op + "OnClick_MainMenu"),
                    Icon::Back),
           "MainMenuID");
    over.levelCompletePopup = ref(complete);

    // At 300 high and centred on -20 the panel reaches down to -170. The completed panel's
    // buttons, 76 high at -215, begin at -177, so they stay uncovered by 7 units.
    Object& reward = titled(
        plainWindow(root, "LevelCollectRewardPopup", centred({0, -20}, {640, 300}), "Reward"), "RewardID");
    over.collectRewardCash = ref(addText(reward, "CollectRewardCash", centred({0, 20}, {580, 100}), "", 30));
    worded(withIcon(addButton(reward, "CollectButton", centred({0, -95}, {260, 70}), "Collect", kGo, over,
                              op + "OnclickCollect_Reward"),
                    Icon::Coin),
           "CollectID");
    over.levelCollectRewardPopup = ref(reward);

    Object& fail = titled(plainWindow(root, "LevelFailPopup", centred({0, 0}, {700, 360}), "Level Failed"),
                          "LevelFailedID");
    worded(addButton(fail, "RetryButton", centred({-150, -80}, {260, 70}), "Retry", kButton, over,
                     op + "OnClick_Retry"),
           "RetryID");
    worded(withIcon(addButton(fail, "MainMenuButton", centred({150, -80}, {260, 70}), "Main Menu", kQuiet,
                              over, op + "OnClick_MainMenu"),
                    Icon::Back),
           "MainMenuID");
    over.levelFailPopup = ref(fail);

    Object& rate =
        titled(plainWindow(root, "RateUsPrompt", centred({0, 0}, {600, 320}), "Enjoying the farm?"),
               "EnjoyingTheFarmID");
    // The prompt's two buttons call this component, not the game-over manager, which is given the
    // prompt's object.
    auto& ask = rate.addComponent<AskRateUs>();
    ask.storePageUrl = appStorePageUrl();
    showWord(addText(rate, "Message", centred({0, 30}, {540, 60}), "Tell us with a rating in the store.", 26),
             "RateMessageID");
    worded(withIcon(addButton(rate, "RateButton", centred({-130, -90}, {220, 66}), "Rate now", kGo, ask,
                              "AskRateUs.OpenLink"),
                    Icon::Star),
           "RateNowID");
    worded(addButton(rate, "LaterButton", centred({130, -90}, {220, 66}), "Later", kQuiet, ask,
                     "AskRateUs.CloseRateUs"),
           "LaterID");
    rate.setActive(false);
    over.gameRateScreen = ref(rate);

    // The popups are switched off one by one as well as through the root: activating the root
    // alone then brings up just the dimmed screen, and a popup appears once it is activated too.
    for (Object* popup : {&complete, &reward, &fail})
        popup->setActive(false);
    root.setActive(false);
    hud.gameOverMenu = ref(over);
}

} // namespace

// Returns the manager that sits on the new canvas object; the object belongs to the world, not to
// the caller. Of the parts, only the objective window depends on mapIndex.
HudMenuManager& buildLevelHud(World& world, int mapIndex) {
    Object& canvasObject = engine::createCanvas(world, "HUD");
    engine::Canvas& canvas = *canvasObject.getComponent<engine::Canvas>();
    canvas.setScaleMode(engine::CanvasScaleMode::Expand);
    // Positions and sizes in the builders above are in units of this 1280 by 720 reference, so
    // changing it rescales or shifts the whole layout.
    canvas.setReferenceResolution({1280.0f, 720.0f});
    canvasObject.addComponent<engine::AudioSource>();
    auto& hud = canvasObject.addComponent<HudMenuManager>();
    // Has to equal kMenuScene, the name under which the main menu is registered.
    hud.mainMenuName = "Menu";

    Object& gameplayObject = group(canvasObject, "GameplayMenu");
    // The manager has to exist before its panel is filled: buildGameplay hangs the parts from its
    // object, and the vehicle set needs it as the target of the cutter button.
    auto& gameplay = gameplayObject.addComponent<GameplayMenuManager>();
    buildGameplay(canvasObject, hud, gameplay);
    gameplayObject.setActive(false);
    hud.gameplayMenu = ref(gameplay);

    hud.TPSControls = ref(buildOnFootControls(canvasObject));
    hud.VehicleControls = ref(buildVehicleControls(canvasObject, gameplay));
    buildObjective(canvasObject, hud, mapIndex);
    buildPause(canvasObject, hud);
    buildGameOver(canvasObject, hud);
    const LoadingPanel loading = addLoadingPanel(canvasObject, {0.42f, 0.68f, 0.32f, 1.0f});
    // The loading panel gets no manager here; the hud takes over its parts directly.
    hud.loadingMenu = loading.loadingMenu;
    hud.loadingSlider = loading.loadingSlider;
    hud.loadingProgressText = loading.loadingProgressText;
    return hud;
}

} // namespace content
