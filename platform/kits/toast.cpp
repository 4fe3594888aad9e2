/*
 * Shows one short message at a time on a canvas of its own and takes it away when its time is up.
 * showToast reuses the live Toast or makes a new one, calling build once, and passes the text to
 * restart. From then on update ages the message, fades the plate and at last destroys the object.
 * build has to run before restart, which writes through the label reference stored there.
 */
#include "platform/kits/toast.h"

#include <algorithm>

#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_skin.h"

namespace engine {

namespace {
// Over the game's screens and the kits' popups.
constexpr int kToastSortOrder = 20000;
constexpr Color kPlate{0.08f, 0.1f, 0.08f, 0.9f};
} // namespace

void Toast::build() {
    // The plate does not take the pointer: what lies beneath still works.
    Object& plate = createUiObject(object(), "Plate",
                                   RectSpec{.anchorMin = {0.5f, 0.0f},
                                            .anchorMax = {0.5f, 0.0f},
                                            .pivot = {0.5f, 0.0f},
                                            .anchoredPosition = {0.0f, 150.0f},
                                            .sizeDelta = {720.0f, 72.0f}});
    Image& image = plate.addComponent<Image>();
    image.setColor(kPlate);
    image.setRaycastTarget(false);
    applySkinSprite(image, skin_sprite::kPill);
    plate.addComponent<CanvasGroup>();
    Object& label = createUiObject(plate, "Label", RectSpec::stretch(10.0f));
    Text& text = label.addComponent<Text>();
    // Markup characters in a message are shown as they are written.
    text.setRichText(false);
    text.setFontSize(28);
    text.setBold(true);
    text.setAlignment(TextAnchor::MiddleCenter);
    text.setColor(kSkinLightText);
    text.setRaycastTarget(false);
    m_plate = plate.ref();
    m_label = Ref<Text>(text);
}

void Toast::restart(std::string text) {
    m_text = std::move(text);
    // Also undoes a fade in progress: the next update works out the alpha from the new age.
    m_age = 0.0f;
    if (Text* label = m_label.get())
        label->setText(m_text);
}

void Toast::update() {
    m_age += world().time().unscaledDeltaTime();
    if (m_age >= kSeconds) {
        // The canvas object itself goes, so a reference returned by showToast must not be kept
        // past this point.
        world().destroy(object());
        return;
    }
    // The clamp holds the alpha at 1 until 2.2 s; at 2.4 s it is 0.2 / 0.4 = 0.5.
    if (Object* plate = m_plate.get())
        if (auto* group = plate->getComponent<CanvasGroup>())
            group->setAlpha(std::clamp((kSeconds - m_age) / kFadeSeconds, 0.0f, 1.0f));
}

Toast& showToast(World& world, std::string text) {
    world.log().info("Toast: " + text);
    Toast* toast = world.findObjectOfType<Toast>();
    if (toast == nullptr) {
        Object& o = createCanvas(world, "Toast");
        world.keepAcrossScenes(o);
        Canvas& canvas = *o.getComponent<Canvas>();
        canvas.setSortOrder(kToastSortOrder);
        canvas.setScaleMode(CanvasScaleMode::Expand);
        canvas.setReferenceResolution({1280.0f, 720.0f});
        toast = &o.addComponent<Toast>();
        toast->build();
    }
    toast->restart(std::move(text));
    return *toast;
}

} // namespace engine
