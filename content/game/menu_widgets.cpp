#include "content/game/menu_widgets.h"

#include "menus/scene_loading.h"
#include "platform/core/event.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace content {

namespace {
const engine::Color kTextColor{0.1f, 0.1f, 0.12f, 1.0f};
const engine::Color kDimmer{0.0f, 0.0f, 0.0f, 0.6f};
const engine::Color kWindow{0.96f, 0.93f, 0.84f, 1.0f};
} // namespace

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
    t.setFontSize(fontSize);
    t.setAlignment(alignment);
    t.setColor(kTextColor);
    t.setRaycastTarget(false);
    return t;
}

engine::Button& addButton(engine::Object& parent, std::string name, const engine::RectSpec& layout,
                          std::string caption, engine::Color color) {
    engine::Image& image = addPanel(parent, std::move(name), layout, color);
    engine::Button& button = image.object().addComponent<engine::Button>();
    if (!caption.empty())
        addText(image.object(), "Label", engine::RectSpec::stretch(4.0f), std::move(caption), 24);
    return button;
}

engine::Button& addButton(engine::Object& parent, std::string name, const engine::RectSpec& layout,
                          std::string caption, engine::Color color, engine::Component& target,
                          std::string operation, engine::OperationArg arg) {
    engine::Button& button = addButton(parent, std::move(name), layout, std::move(caption), color);
    button.onClick.addCall(target, std::move(operation), std::move(arg));
    return button;
}

LoadingPanel addLoadingPanel(engine::Object& canvas, engine::Color background) {
    engine::Image& panel = addPanel(canvas, "LoadingMenu", engine::RectSpec::stretch(), background);
    engine::Object& root = panel.object();
    addText(root, "Title", centred({0, 60}, {600, 60}), "Loading", 40);

    engine::Image& track =
        addPanel(root, "LoadingSlider", centred({0, -40}, {640, 28}), {0.2f, 0.2f, 0.2f, 1.0f});
    engine::Image& fill =
        addPanel(track.object(), "Fill", engine::RectSpec::stretch(), {0.35f, 0.75f, 0.25f, 1.0f});
    fill.setRaycastTarget(false);
    engine::Slider& slider = track.object().addComponent<engine::Slider>();
    slider.setFillRect(&fill.rectTransform());
    slider.setInteractable(false);
    slider.setValueWithoutNotify(0.0f);

    engine::Text& percent = addText(root, "LoadingProgressText", centred({0, -90}, {200, 40}), "0%", 28);
    percent.setColor(engine::Color::white());
    root.setActive(false);
    return LoadingPanel{engine::Ref<engine::Object>(root), engine::Ref<engine::Slider>(slider),
                        engine::Ref<engine::Text>(percent)};
}

engine::Object& addPopupPanel(engine::Object& parent, std::string name, std::string title,
                              engine::Vec2 windowSize) {
    engine::Image& dimmer = addPanel(parent, std::move(name), engine::RectSpec::stretch(), kDimmer);
    engine::Image& window = addPanel(dimmer.object(), "Window", centred({0, 0}, windowSize), kWindow);
    addText(window.object(), "Title",
            centred({0, windowSize.y * 0.5f - 40.0f}, {windowSize.x - 40.0f, 50.0f}), std::move(title), 34);
    dimmer.object().setActive(false);
    return dimmer.object();
}

} // namespace content
