#pragma once
// The interface's frame work: the layout pass over every canvas, the draw list the window
// draws from, and the pointer: each frame it reads world.input()'s pointer, finds the topmost
// raycast target under it and delivers enter, exit, down, up, click, drag and selection.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/service.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"

namespace engine {

class Canvas;
class Graphic;
class Object;

/// One graphic to draw, back to front. The handles read as empty once their targets are gone.
struct UiDrawItem {
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;
    /// The screen rectangle it is clipped to by RectMask ancestors, if any.
    std::optional<UiRect> clip;
    /// The screen box around its rectangle.
    UiRect bounds;
    /// The CanvasGroups above it (its own object's included): their alphas multiplied, and
    /// whether one of them greys it.
    float alpha = 1.0f;
    bool greyed = false;
};

/// Reach it with world.service<UiSystem>(); canvases create it. Its frame work runs after the
/// components' update: events from the pointer reach the widgets on the frame the pointer
/// changed, and keys raised by on-screen buttons reach game code on the next frame.
class UiSystem : public Service {
public:
    explicit UiSystem(World& world);

    /// Brings every canvas up to date for the current screen size: places the canvases,
    /// every rectangle under them, the children of layout groups, and rebuilds the draw list.
    void layout();
    /// Graphics of active canvases in drawing order (later on top), as of the last layout.
    /// The window calls layout() before it draws.
    const std::vector<UiDrawItem>& drawList() const { return m_drawList; }

    /// Objects of active, enabled raycast-target graphics under a screen point, topmost first
    /// (masks clip them). Uses the current layout: call layout() first after changes.
    std::vector<Object*> raycastAll(Vec2 screen) const;
    /// The topmost one, or null.
    Object* raycast(Vec2 screen) const;
    /// The pointer is over a raycast target (so game code can ignore the touch).
    bool isPointerOverUi() const { return m_hover.get() != nullptr; }

    /// The selected object: the last selectable pressed while interactable; null after a
    /// press on nothing selectable.
    Object* selected() const { return m_selected.get(); }
    /// Selects `object` (null: nothing), telling the old one it is deselected.
    void setSelected(Object* object);

    /// Pixels the held pointer must move before a drag begins (10 unless set).
    float dragThreshold() const { return m_dragThreshold; }
    /// The language of the interface's texts (a BCP 47 tag such as "ja"), for the text path's
    /// choice of fonts and shaping; a Text's own language comes first. Empty: none given.
    const std::string& textLanguage() const { return m_textLanguage; }
    void setTextLanguage(std::string tag) { m_textLanguage = std::move(tag); }
    void setDragThreshold(float pixels);

    // Canvases register themselves while enabled.
    void addCanvas(Canvas& canvas);
    void removeCanvas(Canvas& canvas);

    void frameUpdate() override;

private:
    std::vector<Canvas*> rootCanvasesInOrder() const;
    struct Fade {
        float alpha = 1.0f;
        bool greyed = false;
    };
    void layoutTree(Object& object, const UiRect* parentRect, std::optional<UiRect> clip, Canvas* canvas,
                    Fade fade);
    void fitGroups(Object& object);
    void processPointer();
    void press(Object* hit);
    void release(Object* hit);
    void updateHover(Object* hit);

    std::vector<Ref<Canvas>> m_canvases;
    std::vector<UiDrawItem> m_drawList;
    PointerEventData m_pointer;
    bool m_pressed = false;
    Vec2 m_lastPosition{0.0f};
    Ref<Object> m_hover;
    std::vector<Ref<Object>> m_hoverChain;
    Ref<Object> m_selected;
    float m_dragThreshold = 10.0f;
    std::string m_textLanguage;
};

/// Calls `call(handler)` for each active, enabled component of `object` deriving from H.
/// True if there was one.
template <class H, class F>
bool deliverEvent(Object& object, F&& call) {
    bool any = false;
    for (H* h : object.getComponents<H>()) {
        auto* c = dynamic_cast<Component*>(h);
        if (c == nullptr || !c->isActiveAndEnabled() || c->pendingRemoval())
            continue;
        any = true;
        call(*h);
    }
    return any;
}

/// The nearest object from `start` up through its ancestors with an active, enabled component
/// deriving from H, or null.
template <class H>
Object* findEventHandler(Object* start) {
    for (Object* o = start; o != nullptr; o = o->parentObject()) {
        if (o->pendingRemoval())
            return nullptr;
        for (H* h : o->getComponents<H>())
            if (auto* c = dynamic_cast<Component*>(h);
                c != nullptr && c->isActiveAndEnabled() && !c->pendingRemoval())
                return o;
    }
    return nullptr;
}

} // namespace engine
