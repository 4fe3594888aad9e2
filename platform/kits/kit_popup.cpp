/*
 * Builds modal popups from UI objects and ties their texts to the word table. The window returned
 * by buildKitPopup is the parent that callers hand to addKitLabel and addKitButton, which fill it
 * with children. A label starts with the text it was given; localizeKitText then adds a
 * LocalizedText that replaces it when the table has the word, so the first text stays as the
 * fallback.
 */
#include "platform/kits/kit_popup.h"

#include "platform/core/world.h"
#include "platform/kits/localization.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_skin.h"

namespace engine {

Object& buildKitPopup(World& world, const std::string& name, int sortOrder, Vec2 windowSize) {
    Object& root = createCanvas(world, name);
    Canvas& canvas = *root.getComponent<Canvas>();
    canvas.setSortOrder(sortOrder);
    canvas.setScaleMode(CanvasScaleMode::Expand);
    canvas.setReferenceResolution({1280.0f, 720.0f});
    Object& blocker = createUiObject(root, "Blocker", RectSpec::stretch());
    blocker.addComponent<Image>().setColor(Color{0.0f, 0.0f, 0.0f, 0.6f});
    Object& window = createUiObject(root, "Window", RectSpec{.sizeDelta = windowSize});
    Image& image = window.addComponent<Image>();
    image.setColor(Color{0.99f, 0.97f, 0.91f, 1.0f});
    applySkinSprite(image, skin_sprite::kWindow);
    return window;
}

Text& addKitLabel(Object& parent, const std::string& name, const std::string& text, const RectSpec& layout,
                  int fontSize, TextAnchor alignment) {
    Object& o = createUiObject(parent, name, layout);
    Text& t = o.addComponent<Text>();
    t.setText(text);
    t.setFontSize(fontSize);
    t.setAlignment(alignment);
    t.setColor(kSkinDarkText);
    // Lets a press on a button's caption reach the button's own image instead of stopping at the
    // text.
    t.setRaycastTarget(false);
    return t;
}

Button& addKitButton(Object& parent, const std::string& name, const std::string& caption,
                     const RectSpec& layout, Color color, std::function<void()> onClick) {
    Object& o = createUiObject(parent, name, layout);
    Image& image = o.addComponent<Image>();
    image.setColor(color);
    Button& b = o.addComponent<Button>();
    b.onClick.add(std::move(onClick));
    if (!caption.empty())
        addKitLabel(o, "Label", caption, RectSpec::stretch(6.0f), 26);
    // The label's colour follows the button's, so that it reads on it.
    skinButton(image);
    return b;
}

// An unknown name and an unloaded table both come back as an empty text, so one test covers both
// fallbacks.
std::string kitWord(World& world, std::string_view name, std::string_view english) {
    std::string word = world.service<Localization>().textByName(name);
    return word.empty() ? std::string(english) : word;
}

Text& localizeKitText(Text& text, std::string_view name) {
    Localization& kit = text.world().service<Localization>();
    // LocalizedText logs an error when its word is empty, so it is added only where the lookup
    // already succeeds.
    if (!kit.wordId(name) || kit.textByName(name).empty())
        return text;
    // Woken with its word set.
    World::BuildScope scope(text.world());
    // The name must be set before onEnable runs, because that refreshes at once and would look up
    // an empty name.
    text.object().addComponent<LocalizedText>().wordName = std::string(name);
    return text;
}

// Finds the caption by the child name "Label" that addKitButton uses. A button made with an empty
// caption has no such child and comes back unchanged.
Button& localizeKitCaption(Button& button, std::string_view name) {
    if (Object* label = button.object().findChild("Label"))
        if (Text* text = label->getComponent<Text>())
            localizeKitText(*text, name);
    return button;
}

} // namespace engine
