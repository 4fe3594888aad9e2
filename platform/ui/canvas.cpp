/*
 * Works out how many pixels a canvas unit takes and keeps a root canvas centred on the screen at
 * that scale. The setters only check and store; scaleFactor() reads the current Display on every
 * call, size() divides the screen by its result, and place() writes centre and scale to the
 * transform. Enabling registers the canvas with the UiSystem and places it; disabling unregisters
 * it.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/display.h"
#include "platform/core/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace engine {

Object& createCanvas(World& world, std::string name) {
    Object& o = world.createObject(std::move(name));
    o.addComponent<RectTransform>();
    o.addComponent<Canvas>();
    return o;
}

void Canvas::setScaleFactor(float factor) {
    if (!std::isfinite(factor) || factor <= 0.0f) {
        world().log().error("Canvas \"" + object().path() + "\": scale factor " + std::to_string(factor) +
                            " refused; it must be above 0");
        return;
    }
    m_scaleFactor = factor;
}

void Canvas::setReferenceResolution(Vec2 resolution) {
    // The negated comparisons also refuse NaN, for which x > 0 is false.
    if (!(resolution.x > 0.0f) || !(resolution.y > 0.0f) || !std::isfinite(resolution.x) ||
        !std::isfinite(resolution.y)) {
        world().log().error("Canvas \"" + object().path() + "\": reference resolution " +
                            std::to_string(resolution.x) + " x " + std::to_string(resolution.y) + " refused");
        return;
    }
    m_referenceResolution = resolution;
}

void Canvas::setMatchWidthOrHeight(float match) {
    if (std::isnan(match))
        return;
    m_match = std::clamp(match, 0.0f, 1.0f);
}

float Canvas::scaleFactor() const {
    if (m_scaleMode == CanvasScaleMode::ConstantPixelSize)
        return m_scaleFactor;
    const Display& d = world().service<Display>();
    // An 800 x 600 reference on a 1600 x 900 screen has ratios 2 and 1.5; taking 1.5 makes size()
    // about 1067 x 600.
    if (m_scaleMode == CanvasScaleMode::Expand)
        return std::min(static_cast<float>(d.width()) / m_referenceResolution.x,
                        static_cast<float>(d.height()) / m_referenceResolution.y);
    const float logWidth = std::log2(static_cast<float>(d.width()) / m_referenceResolution.x);
    const float logHeight = std::log2(static_cast<float>(d.height()) / m_referenceResolution.y);
    // Blending logarithms lets opposite ratios cancel: ratios 2 and 0.5 have logs 1 and -1, so a
    // match of 0.5 gives 0 and a scale of 1, where a plain average would give 1.25.
    return std::exp2(logWidth + (logHeight - logWidth) * m_match);
}

Vec2 Canvas::size() const {
    const Display& d = world().service<Display>();
    return Vec2(static_cast<float>(d.width()), static_cast<float>(d.height())) / scaleFactor();
}

bool Canvas::isRootCanvas() const {
    for (const Object* o = object().parentObject(); o != nullptr; o = o->parentObject())
        if (o->getComponent<Canvas>() != nullptr)
            return false;
    return true;
}

RectTransform& Canvas::rectTransform() const {
    return requireRect(object());
}

void Canvas::place() {
    // A nested canvas keeps the placement its parent rectangle gives it.
    if (!isRootCanvas())
        return;
    const Display& d = world().service<Display>();
    Transform& t = transform();
    const float s = scaleFactor();
    // Written only when changed, so that the interface's world placements stay cached.
    const Vec3 centre(static_cast<float>(d.width()) * 0.5f, static_cast<float>(d.height()) * 0.5f,
                      t.position().z);
    if (t.position() != centre)
        t.setPosition(centre);
    if (t.localScale() != Vec3(s, s, 1.0f))
        t.setLocalScale({s, s, 1.0f});
}

void Canvas::awake() {
    RectTransform& r = requireRect(object());
    // The pivot must be central because place() puts the object at the screen's centre.
    r.m_pivot = Vec2(0.5f);
}

void Canvas::onEnable() {
    world().service<UiSystem>().addCanvas(*this);
    place();
    // Runs for nested canvases too, although place() leaves those alone.
    rectTransform().placeChildren();
}

void Canvas::onDisable() {
    // Looked up with findService, so disabling also works when there is no UiSystem.
    if (UiSystem* ui = world().findService<UiSystem>())
        ui->removeCanvas(*this);
}

} // namespace engine
