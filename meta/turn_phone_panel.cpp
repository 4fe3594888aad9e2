/*
 * Compares the display's height with its width on each update and, only when the answer changes,
 * puts up or takes down a full-screen message while holding the world's time scale at 0. check()
 * does the comparing, show() and hide() carry out the two changes, and m_showing remembers which
 * came last. The canvas is built on the first show() and after that only switched on and off.
 * createTurnPhonePanel() gives the world its panel, and Showing() lets other code ask about it.
 */
#include "meta/turn_phone_panel.h"

#include "platform/core/display.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_skin.h"

namespace {
// Over every other canvas, the kits' popups included.
constexpr int kSortOrder = 30000;
} // namespace

// False also when the world has no panel, so callers need not create one first.
bool TurnPhonePanel::Showing(const engine::World& world) {
    const TurnPhonePanel* panel = world.findObjectOfType<TurnPhonePanel>();
    return panel != nullptr && panel->showing();
}

void TurnPhonePanel::awake() {
    check();
}

void TurnPhonePanel::update() {
    check();
}

// Going away while up must give the time scale back, or the world would stay at 0 with no panel
// left to restore it. The canvas is an object of its own, so it is destroyed here as well.
void TurnPhonePanel::onDestroy() {
    if (m_showing)
        world().time().setTimeScale(m_timeScaleBefore);
    if (engine::Object* canvas = m_canvas.get())
        world().destroy(*canvas);
}

void TurnPhonePanel::check() {
    const engine::Display& display = world().service<engine::Display>();
    // A square screen counts as landscape: 720 by 720 gives false, 720 by 1280 gives true.
    const bool portrait = display.height() > display.width();
    if (portrait && !m_showing)
        show();
    else if (!portrait && m_showing)
        hide();
}

void TurnPhonePanel::show() {
    m_showing = true;
    // Read before the 0 is set, and only on the change into portrait: a second call while showing
    // would store 0, and hide() would then restore that.
    m_timeScaleBefore = world().time().timeScale();
    world().time().setTimeScale(0.0f);
    engine::Object* canvas = m_canvas.get();
    // Null the first time, and again if the canvas has been destroyed since; it is then built
    // anew.
    if (canvas == nullptr) {
        engine::World& w = world();
        canvas = &engine::createCanvas(w, "TurnPhone");
        w.keepAcrossScenes(*canvas);
        engine::Canvas& c = *canvas->getComponent<engine::Canvas>();
        c.setSortOrder(kSortOrder);
        c.setScaleMode(engine::CanvasScaleMode::Expand);
        // Laid out for a phone held upright.
        c.setReferenceResolution({720.0f, 1280.0f});
        // The backdrop takes the pointer, so nothing beneath opens.
        engine::Object& backdrop = engine::createUiObject(*canvas, "Backdrop", engine::RectSpec::stretch());
        backdrop.addComponent<engine::Image>().setColor({0.16f, 0.36f, 0.14f, 1.0f});
        engine::Object& icon = engine::createUiObject(
            backdrop, "Icon", engine::RectSpec{.anchoredPosition = {0, 120}, .sizeDelta = {260, 260}});
        engine::Image& picture = icon.addComponent<engine::Image>();
        picture.setRaycastTarget(false);
        picture.setPreserveAspect(true);
        if (!iconSprite.empty() && w.service<engine::Sprites>().has(iconSprite))
            picture.setSprite(w.service<engine::Sprites>().find(iconSprite));
        else
            icon.setActive(false);
        engine::Object& label = engine::createUiObject(
            backdrop, "Message", engine::RectSpec{.anchoredPosition = {0, -110}, .sizeDelta = {640, 120}});
        engine::Text& text = label.addComponent<engine::Text>();
        text.setText(message);
        text.setFontSize(56);
        text.setBold(true);
        text.setAlignment(engine::TextAnchor::MiddleCenter);
        text.setColor(engine::kSkinLightText);
        text.setRaycastTarget(false);
        m_canvas = canvas->ref();
    }
    canvas->setActive(true);
    world().log().info("Portrait screen: the game waits for landscape");
}

void TurnPhonePanel::hide() {
    m_showing = false;
    world().time().setTimeScale(m_timeScaleBefore);
    if (engine::Object* canvas = m_canvas.get())
        canvas->setActive(false);
    world().log().info("Landscape again: the game goes on");
}

TurnPhonePanel& createTurnPhonePanel(engine::World& world, std::string iconSprite) {
    // With a panel already there the iconSprite argument is dropped and the panel keeps its own.
    if (TurnPhonePanel* existing = world.findObjectOfType<TurnPhonePanel>())
        return *existing;
    engine::Object& o = world.createObject("TurnPhonePanel");
    world.keepAcrossScenes(o);
    auto& panel = o.addComponent<TurnPhonePanel>();
    panel.iconSprite = std::move(iconSprite);
    return panel;
}
