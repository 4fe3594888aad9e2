#include "platform/kits/kit_popup.h"

#include "platform/core/world.h"
#include "platform/kits/localization.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace engine {

Object& buildKitPopup(World& world, const std::string& name, int sortOrder, Vec2 windowSize) {
    Object& root = createCanvas(world, name);
    Canvas& canvas = *root.getComponent<Canvas>();
    canvas.setSortOrder(sortOrder);
    canvas.setScaleMode(CanvasScaleMode::ScaleWithScreenSize);
    canvas.setReferenceResolution({1280.0f, 720.0f});
    canvas.setMatchWidthOrHeight(0.5f);
    Object& blocker = createUiObject(root, "Blocker", RectSpec::stretch());
    blocker.addComponent<Image>().setColor(Color{0.0f, 0.0f, 0.0f, 0.6f});
    Object& window = createUiObject(root, "Window", RectSpec{.sizeDelta = windowSize});
    window.addComponent<Image>().setColor(Color{0.96f, 0.94f, 0.88f, 1.0f});
    return window;
}

Text& addKitLabel(Object& parent, const std::string& name, const std::string& text, const RectSpec& layout,
                  int fontSize, TextAnchor alignment) {
    Object& o = createUiObject(parent, name, layout);
    Text& t = o.addComponent<Text>();
    t.setText(text);
    t.setFontSize(fontSize);
    t.setAlignment(alignment);
    t.setColor(Color{0.1f, 0.1f, 0.1f, 1.0f});
    t.setRaycastTarget(false);
    return t;
}

Button& addKitButton(Object& parent, const std::string& name, const std::string& caption,
                     const RectSpec& layout, Color color, std::function<void()> onClick) {
    Object& o = createUiObject(parent, name, layout);
    o.addComponent<Image>().setColor(color);
    Button& b = o.addComponent<Button>();
    b.onClick.add(std::move(onClick));
    if (!caption.empty())
        addKitLabel(o, "Label", caption, RectSpec::stretch(), 26);
    return b;
}

std::string kitWord(World& world, std::string_view name, std::string_view english) {
    std::string word = world.service<Localization>().textByName(name);
    return word.empty() ? std::string(english) : word;
}

Text& localizeKitText(Text& text, std::string_view name) {
    Localization& kit = text.world().service<Localization>();
    if (!kit.wordId(name) || kit.textByName(name).empty())
        return text;
    // Woken with its word set.
    World::BuildScope scope(text.world());
    text.object().addComponent<LocalizedText>().wordName = std::string(name);
    return text;
}

Button& localizeKitCaption(Button& button, std::string_view name) {
    if (Object* label = button.object().findChild("Label"))
        if (Text* text = label->getComponent<Text>())
            localizeKitText(*text, name);
    return button;
}

} // namespace engine
