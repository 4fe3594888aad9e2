/*
 * Builds the menus' interface pieces as objects under a given parent, and hands back the new
 * component, root or handles for the caller to adjust. Coloured boxes go through addPanel and
 * texts through addText, which looks at its parent to choose its style, so a button must have its
 * Button component before its caption is made. addButtonIcon later finds that caption by the name
 * "Label". The loading panel and the popup are put together first and hidden last, so showing one
 * means activating its root.
 */
#include "content/game/menu_widgets.h"

#include <algorithm>

#include "content/game/menu_skin.h"
#include "menus/scene_loading.h"
#include "platform/core/event.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_skin.h"

namespace content {

namespace {
// Default for texts on light surfaces; button captions and the loading texts replace it.
const engine::Color kTextColor = skin::colour::darkText;
} // namespace

// Anchors and pivot are left at RectSpec's defaults, which must stay at the middle for this to
// centre anything.
engine::RectSpec centred(engine::Vec2 position, engine::Vec2 size) {
    return engine::RectSpec{.anchoredPosition = position, .sizeDelta = size};
}

engine::Image& addPanel(engine::Object& parent, std::string name, const engine::RectSpec& layout,
                        engine::Color color, std::shared_ptr<const engine::Sprite> sprite) {
    engine::Object& o = engine::createUiObject(parent, std::move(name), layout);
    engine::Image& image = o.addComponent<engine::Image>();
    image.setColor(color);
    image.setSprite(std::move(sprite));
    return image;
}

engine::Text& addText(engine::Object& parent, std::string name, const engine::RectSpec& layout,
                      std::string text, int fontSize, engine::TextAnchor alignment) {
    engine::Object& o = engine::createUiObject(parent, std::move(name), layout);
    engine::Text& t = o.addComponent<engine::Text>();
    t.setText(std::move(text));
    // The smallest size below is three fifths in whole numbers: 24 gives 72 / 5 = 14, and 40 gives
    // 24. The max() keeps it at 1 when a size of 1 would give 0.
    t.setFontSize(fontSize);
    t.setAlignment(alignment);
    // Longer words of other languages shrink to fit rather than spill out.
    t.setMinFontSize(std::max(1, fontSize * 3 / 5));
    t.setColor(kTextColor);
    t.setRaycastTarget(false);
    // A text on a button is its caption: bold, in the colour that reads on the button.
    if (parent.getComponent<engine::Button>() != nullptr)
        if (const engine::Image* face = parent.getComponent<engine::Image>()) {
            // The face's colour is read once, here. Recolouring the button later leaves the
            // caption as it is, so the caller has to set the text's colour again.
            t.setBold(true);
            t.setColor(engine::readableTextOn(face->color()));
        }
    return t;
}

engine::Button& addButton(engine::Object& parent, std::string name, const engine::RectSpec& layout,
                          std::string caption, engine::Color color) {
    engine::Image& image = addPanel(parent, std::move(name), layout, color);
    // Added before the label, because addText makes a text a bold, readable caption only if its
    // parent already has a Button.
    engine::Button& button = image.object().addComponent<engine::Button>();
    if (!caption.empty())
        addText(image.object(), "Label", engine::RectSpec::stretch(6.0f), std::move(caption), 24);
    engine::skinButton(image);
    return button;
}

engine::Button& addButton(engine::Object& parent, std::string name, const engine::RectSpec& layout,
                          std::string caption, engine::Color color, engine::Component& target,
                          std::string operation, engine::OperationArg arg) {
    engine::Button& button = addButton(parent, std::move(name), layout, std::move(caption), color);
    button.onClick.addCall(target, std::move(operation), std::move(arg));
    return button;
}

engine::Image& addButtonIcon(engine::Button& button, skin::Icon icon) {
    engine::Object& o = button.object();
    // The icon's size is worked out from the rectangle the button has now and then stays fixed, so
    // give the button its final size before calling this.
    const engine::UiRect r = o.getComponent<engine::RectTransform>()->rect();
    engine::Object* label = o.findChild("Label");
    const float side = std::min(r.width, r.height) * (label != nullptr ? 0.62f : 0.7f);
    engine::RectSpec place = centred({0, 0}, {side, side});
    if (label != nullptr) {
        // The icon at the left end, the label in the room that is left.
        place = engine::RectSpec{.anchorMin = {0, 0.5f},
                                 .anchorMax = {0, 0.5f},
                                 .pivot = {0, 0.5f},
                                 .anchoredPosition = {std::min(r.height * 0.22f, 14.0f), 0},
                                 .sizeDelta = {side, side}};
        // The label now stretches with the button, so the size set below is a difference from the
        // button's size, not a size of its own.
        auto& text = *label->getComponent<engine::RectTransform>();
        text.setAnchorMin({0, 0});
        text.setAnchorMax({1, 1});
        // On a labelled 200 by 60 button the icon's side is 60 * 0.62 = 37.2 and it starts at
        // 13.2, so left is 52.4. The label becomes 58.4 narrower than the button and its centre
        // moves 26.2 to the right, clear of the icon.
        const float left = place.anchoredPosition.x + side + 2.0f;
        text.setSizeDelta({-left - 6.0f, -12.0f});
        text.setAnchoredPosition({left * 0.5f, 0});
    }
    // White leaves the icon's own colours unchanged. The sprite is looked up by name, so
    // registerSkin must have run for this world.
    engine::Image& image = addPanel(o, "Icon", place, engine::Color::white(),
                                    o.world().service<engine::Sprites>().find(skin::iconName(icon)));
    image.setPreserveAspect(true);
    image.setRaycastTarget(false);
    return image;
}

engine::Image& addCard(engine::Object& parent, std::string name, const engine::RectSpec& layout,
                       engine::Color color) {
    engine::Image& card = addPanel(parent, std::move(name), layout, color);
    engine::applySkinSprite(card, skin::kPanel);
    // A card is only a backdrop, so it leaves the pointer to what lies beneath.
    card.setRaycastTarget(false);
    return card;
}

LoadingPanel addLoadingPanel(engine::Object& canvas, engine::Color background) {
    engine::Image& panel = addPanel(canvas, "LoadingMenu", engine::RectSpec::stretch(), background);
    engine::Object& root = panel.object();
    engine::Text& title = addText(root, "Title", centred({0, -10}, {600, 60}), "Loading", 40);
    title.setBold(true);
    // The panel has no Button, so addText gave its dark default, which is replaced here and on the
    // percentage.
    title.setColor(engine::Color::white());
    title.setEffect(engine::TextEffect::Shadow, {0, 0, 0, 0.45f}, 2.0f);

    // Below the middle, so that a title above it (the splash's) stays in sight.
    engine::Image& track =
        addPanel(root, "LoadingSlider", centred({0, -80}, {640, 28}), {0.12f, 0.2f, 0.1f, 1.0f});
    engine::applySkinSprite(track, skin::kTrack);
    engine::Image& fill =
        addPanel(track.object(), "Fill", engine::RectSpec::stretch(3.0f), {1.0f, 0.8f, 0.26f, 1.0f});
    engine::applySkinSprite(fill, skin::kTrack);
    fill.setRaycastTarget(false);
    engine::Slider& slider = track.object().addComponent<engine::Slider>();
    // The slider sits on the track and drives the fill inside it. It shows progress only: the
    // player cannot drag it, and its starting value is set without telling listeners.
    slider.setFillRect(&fill.rectTransform());
    slider.setInteractable(false);
    slider.setValueWithoutNotify(0.0f);

    engine::Text& percent = addText(root, "LoadingProgressText", centred({0, -130}, {200, 40}), "0%", 28);
    percent.setColor(engine::Color::white());
    percent.setBold(true);
    percent.setEffect(engine::TextEffect::Shadow, {0, 0, 0, 0.45f}, 2.0f);
    // Hidden only once everything is in place; the handles returned let the owner show the panel
    // and move its slider and text.
    root.setActive(false);
    return LoadingPanel{engine::Ref<engine::Object>(root), engine::Ref<engine::Slider>(slider),
                        engine::Ref<engine::Text>(percent)};
}

engine::Object& addPopupPanel(engine::Object& parent, std::string name, std::string title,
                              engine::Vec2 windowSize) {
    engine::Image& dimmer =
        addPanel(parent, std::move(name), engine::RectSpec::stretch(), skin::colour::dimmer);
    engine::Image& window =
        addPanel(dimmer.object(), "Window", centred({0, 0}, windowSize), skin::colour::window);
    engine::applySkinSprite(window, skin::kWindow);
    // The title hangs from the window's top edge: in a 600 by 400 window its centre is at y = 160
    // and its box is 560 by 50, leaving 15 above and 20 on each side.
    addText(window.object(), "Title",
            centred({0, windowSize.y * 0.5f - 40.0f}, {windowSize.x - 40.0f, 50.0f}), std::move(title), 34)
        .setBold(true);
    dimmer.object().setActive(false);
    return dimmer.object();
}

} // namespace content
