#include "platform/kits/kit_popup.h"

#include "platform/core/world.h"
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

} // namespace engine
