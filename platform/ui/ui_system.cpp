/*
 * Runs the interface's frame: layout first, then the pointer. Layout walks each root canvas and
 * rebuilds the draw list back to front; raycasts read that same list from its end, so what is
 * drawn on top is hit first. The pointer step turns the hit object and the frame's input into
 * hover, press, drag, click and selection events, which go to the nearest ancestor with a fitting
 * handler or, for hover, to the whole chain. Objects remembered between frames are held as Refs
 * and checked for null before use.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout_group.h"

namespace engine {

namespace {

// Sibling indices from the root down to the object. Compared as vectors they give depth-first
// order: {0, 2} comes before {1}, and a parent's {1} before its child's {1, 0}.
std::vector<int> hierarchyKey(const Object& o) {
    std::vector<int> key;
    for (const Object* p = &o; p != nullptr; p = p->parentObject())
        key.push_back(p->transform().siblingIndex());
    std::reverse(key.begin(), key.end());
    return key;
}

// No first rectangle means no clipping so far, so the second is taken whole.
std::optional<UiRect> intersect(const std::optional<UiRect>& a, const UiRect& b) {
    if (!a)
        return b;
    const Vec2 lo = glm::max(a->min(), b.min());
    // The outer max keeps sizes from going negative: spans 0 to 10 and 20 to 30 give lo = 20, hi =
    // 20 and a width of 0, a clip that shows nothing rather than an absent clip.
    const Vec2 hi = glm::max(lo, glm::min(a->max(), b.max()));
    return UiRect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

std::vector<Object*> ancestry(Object* o) {
    std::vector<Object*> out;
    for (; o != nullptr; o = o->parentObject())
        out.push_back(o);
    return out;
}

} // namespace

UiSystem::UiSystem(World& world) : Service(world) {}

void UiSystem::addCanvas(Canvas& canvas) {
    const Ref<Canvas> ref(&canvas);
    if (std::find(m_canvases.begin(), m_canvases.end(), ref) == m_canvases.end())
        m_canvases.push_back(ref);
}

void UiSystem::removeCanvas(Canvas& canvas) {
    const Ref<Canvas> ref(&canvas);
    // Also sweeps out entries whose canvas is already gone.
    std::erase_if(m_canvases, [&](const Ref<Canvas>& c) { return c == ref || !c; });
}

void UiSystem::setDragThreshold(float pixels) {
    // 0 is accepted: a drag then begins on the very frame of the press, before any movement.
    if (!std::isfinite(pixels) || pixels < 0.0f) {
        world().log().error("Drag threshold " + std::to_string(pixels) +
                            " refused; it must be 0 pixels or more");
        return;
    }
    m_dragThreshold = pixels;
}

std::vector<Canvas*> UiSystem::rootCanvasesInOrder() const {
    std::vector<std::pair<Canvas*, std::vector<int>>> found;
    for (const Ref<Canvas>& ref : m_canvases) {
        Canvas* c = ref.get();
        // Nested canvases are left out because the walk from their root reaches them; listing them
        // too would draw them twice.
        if (c == nullptr || !c->isActiveAndEnabled() || c->object().pendingRemoval() || !c->isRootCanvas())
            continue;
        found.emplace_back(c, hierarchyKey(c->object()));
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        // Sort order decides first; the hierarchy breaks ties, with later siblings on top.
        if (a.first->sortOrder() != b.first->sortOrder())
            return a.first->sortOrder() < b.first->sortOrder();
        return a.second < b.second;
    });
    std::vector<Canvas*> out;
    out.reserve(found.size());
    for (const auto& f : found)
        out.push_back(f.first);
    return out;
}

void UiSystem::layout() {
    m_drawList.clear();
    for (Canvas* canvas : rootCanvasesInOrder()) {
        // The order matters: the canvas gets its place, groups take their fitted sizes from the
        // bottom up, and only then are rectangles handed down from parent to child.
        canvas->place();
        fitGroups(canvas->object());
        layoutTree(canvas->object(), nullptr, std::nullopt, canvas, Fade{});
    }
}

void UiSystem::fitGroups(Object& o) {
    // Children first: a strip that fits its buttons must know their sizes.
    for (Transform* child : o.transform().children())
        if (!child->object().pendingRemoval() && child->object().activeInHierarchy())
            fitGroups(child->object());
    if (const RectTransform* r = o.getComponent<RectTransform>())
        if (LayoutGroup* g = r->parts().group; g != nullptr && g->isActiveAndEnabled())
            g->fit();
}

// Clip and fade are passed by value, so what one branch adds reaches its descendants but not its
// siblings. Inactive objects still get their rectangles placed; they only add nothing to the draw
// list.
void UiSystem::layoutTree(Object& o, const UiRect* parentRect, std::optional<UiRect> clip, Canvas* canvas,
                          Fade fade) {
    if (o.pendingRemoval())
        return;
    RectTransform* r = o.getComponent<RectTransform>();
    if (r == nullptr)
        return; // interface trees are made of rectangles; anything else is not laid out
    // Top down, each rectangle hands its own to its children, so that none has to walk up.
    UiRect own;
    // The canvas's own rectangle was set by place() and must not be placed again against a parent.
    if (parentRect == nullptr && &o == &canvas->object()) {
        own = r->rect();
    } else {
        r->placeWithin(parentRect);
        own = r->rectWithin(parentRect);
    }
    const RectTransform::Parts& parts = r->parts();
    if (const CanvasGroup* group = parts.fade; group != nullptr && group->isActiveAndEnabled()) {
        // Nested groups multiply: 0.5 inside 0.5 draws at 0.25. Greying, once on, stays on for
        // everything below.
        fade.alpha *= group->alpha();
        fade.greyed = fade.greyed || group->greyed();
    }
    const bool visible = o.activeInHierarchy();
    if (visible) {
        // Runs before the recursion below, so the children are placed from what the group has just
        // set.
        if (LayoutGroup* g = parts.group; g != nullptr && g->isActiveAndEnabled())
            g->arrange(own);
        bool boundsKnown = false;
        UiRect bounds;
        for (Graphic* g : parts.graphics) {
            if (!g->isActiveAndEnabled() || g->pendingRemoval())
                continue;
            // Worked out at most once for each object, and not at all when it has nothing to draw.
            if (!boundsKnown) {
                bounds = r->screenRect();
                boundsKnown = true;
            }
            m_drawList.push_back(
                {Ref<Graphic>(g), Ref<Canvas>(canvas), clip, bounds, fade.alpha, fade.greyed});
        }
    }
    // A mask clips the children only; the object's own graphics were listed above with the clip it
    // inherited.
    std::optional<UiRect> inner = clip;
    if (RectMask* m = parts.mask; m != nullptr && m->isActiveAndEnabled())
        inner = intersect(clip, r->screenRect());
    for (Transform* child : o.transform().children())
        layoutTree(child->object(), &own, inner, canvas, fade);
}

std::vector<Object*> UiSystem::raycastAll(Vec2 screen) const {
    std::vector<Object*> hits;
    for (auto it = m_drawList.rbegin(); it != m_drawList.rend(); ++it) {
        Graphic* g = it->graphic.get();
        // Checked again because graphics may have been switched off or removed since the list was
        // built.
        if (g == nullptr || !g->raycastTarget() || !g->isActiveAndEnabled() || g->pendingRemoval())
            continue;
        // The cheap box tests come first; the box only surrounds the rectangle, so
        // containsScreenPoint below gives the exact answer.
        if ((it->clip && !it->clip->contains(screen)) || !it->bounds.contains(screen))
            continue;
        const RectTransform* r = g->getComponent<RectTransform>();
        if (r == nullptr || !r->containsScreenPoint(screen))
            continue;
        // Graphics of one object sit next to each other in the list, so comparing with the last
        // hit is enough to report the object once.
        if (hits.empty() || hits.back() != &g->object())
            hits.push_back(&g->object());
    }
    return hits;
}

Object* UiSystem::raycast(Vec2 screen) const {
    const auto hits = raycastAll(screen);
    return hits.empty() ? nullptr : hits.front();
}

void UiSystem::setSelected(Object* object) {
    Object* old = m_selected.get();
    if (old == object)
        return;
    // Changed before either handler runs, so both see the new object through selected().
    m_selected = Ref<Object>(object);
    if (old != nullptr)
        deliverEvent<DeselectHandler>(*old, [](DeselectHandler& h) { h.onDeselect(); });
    if (object != nullptr)
        deliverEvent<SelectHandler>(*object, [](SelectHandler& h) { h.onSelect(); });
}

// Compares the old and new ancestor chains, so shared ancestors hear nothing. Moving from button A
// to button B in panel P sends exit to A and enter to B, while P stays hovered. Exits run from the
// inside out, enters from the outside in.
void UiSystem::updateHover(Object* hit) {
    const std::vector<Object*> now = ancestry(hit);
    std::vector<Object*> before;
    for (const Ref<Object>& r : m_hoverChain)
        if (Object* o = r.get())
            before.push_back(o);
    auto has = [](const std::vector<Object*>& v, Object* o) {
        return std::find(v.begin(), v.end(), o) != v.end();
    };
    for (Object* o : before)
        if (!has(now, o))
            deliverEvent<PointerExitHandler>(*o, [&](PointerExitHandler& h) { h.onPointerExit(m_pointer); });
    for (auto it = now.rbegin(); it != now.rend(); ++it)
        if (!has(before, *it))
            deliverEvent<PointerEnterHandler>(**it,
                                              [&](PointerEnterHandler& h) { h.onPointerEnter(m_pointer); });
    // Updated after the events, so isPointerOverUi() still gives the previous answer inside enter
    // and exit handlers.
    m_hover = Ref<Object>(hit);
    m_hoverChain.clear();
    for (Object* o : now)
        m_hoverChain.emplace_back(o);
}

void UiSystem::press(Object* hit) {
    m_pressed = true;
    m_pointer.pressPosition = m_pointer.position;
    m_pointer.eligibleForClick = true;
    m_pointer.dragging = false;
    // A press away from the selected object deselects it; a selectable that takes the press
    // selects itself.
    if (findEventHandler<SelectHandler>(hit) != selected())
        setSelected(nullptr);
    // Without a pointer-down handler, the nearest click handler is remembered instead, so that
    // release() can still match it for a click.
    Object* target = findEventHandler<PointerDownHandler>(hit);
    if (target != nullptr)
        deliverEvent<PointerDownHandler>(*target, [&](PointerDownHandler& h) { h.onPointerDown(m_pointer); });
    else
        target = findEventHandler<PointerClickHandler>(hit);
    m_pointer.pointerPress = Ref<Object>(target);
    // Looked up separately from the press: a button inside a scroll view can hold the press while
    // the view is the drag candidate.
    m_pointer.pointerDrag = Ref<Object>(findEventHandler<DragHandler>(hit));
}

void UiSystem::release(Object* hit) {
    if (!m_pressed)
        return;
    Object* pressed = m_pointer.pointerPress.get();
    // The pressed object gets its up event wherever the pointer is let go; a click also needs the
    // release to be over the same click handler.
    if (pressed != nullptr)
        deliverEvent<PointerUpHandler>(*pressed, [&](PointerUpHandler& h) { h.onPointerUp(m_pointer); });
    Object* clickTarget = findEventHandler<PointerClickHandler>(hit);
    if (pressed != nullptr && pressed == clickTarget && m_pointer.eligibleForClick)
        deliverEvent<PointerClickHandler>(*pressed,
                                          [&](PointerClickHandler& h) { h.onPointerClick(m_pointer); });
    if (m_pointer.dragging)
        if (Object* d = m_pointer.pointerDrag.get())
            deliverEvent<EndDragHandler>(*d, [&](EndDragHandler& h) { h.onEndDrag(m_pointer); });
    // Cleared last, because the handlers above receive m_pointer and can still read the press and
    // drag state.
    m_pointer.pointerPress.reset();
    m_pointer.pointerDrag.reset();
    m_pointer.dragging = false;
    m_pointer.eligibleForClick = false;
    m_pressed = false;
}

void UiSystem::processPointer() {
    const Input& in = world().input();
    const Vec2 position = in.pointerPosition();
    m_pointer.delta = position - m_lastPosition;
    m_pointer.position = position;
    m_lastPosition = position;
    Object* hit = raycast(position);
    m_pointer.hit = Ref<Object>(hit);
    updateHover(hit);

    // Input keeps one state a frame. Down and up together were a tap when the pointer is no
    // longer held, or the end of one press and the start of the next when it is.
    const bool down = in.pointerDown();
    const bool up = in.pointerUp();
    // Down and up with the pointer still held: the old press is released before the new one
    // starts. Not held: press here, release at the end, so a tap within one frame still clicks.
    const bool upFirst = down && up && in.pointerHeld();
    if (upFirst)
        release(hit);
    if (down)
        press(hit);

    if (m_pressed) {
        // Checked on the press frame too, but the distance is then 0, so no drag begins unless the
        // threshold is 0.
        Object* drag = m_pointer.pointerDrag.get();
        if (drag != nullptr && !m_pointer.dragging &&
            glm::length(position - m_pointer.pressPosition) >= m_dragThreshold) {
            m_pointer.dragging = true;
            deliverEvent<BeginDragHandler>(*drag, [&](BeginDragHandler& h) { h.onBeginDrag(m_pointer); });
            // Dragging something else (the scroll view under a button) takes the press away.
            Object* pressed = m_pointer.pointerPress.get();
            if (pressed != nullptr && pressed != drag) {
                deliverEvent<PointerUpHandler>(*pressed,
                                               [&](PointerUpHandler& h) { h.onPointerUp(m_pointer); });
                // With the press forgotten, release() sends this object neither a second up nor a
                // click.
                m_pointer.pointerPress.reset();
                m_pointer.eligibleForClick = false;
            }
        }
        // The frame that begins a drag also delivers its movement; a held but still pointer sends
        // nothing.
        if (m_pointer.dragging && drag != nullptr && m_pointer.delta != Vec2(0.0f))
            deliverEvent<DragHandler>(*drag, [&](DragHandler& h) { h.onDrag(m_pointer); });
    }

    // Skipped when the release was already handled above, as it would end the press that has just
    // begun.
    if (up && !upFirst)
        release(hit);
}

void UiSystem::frameUpdate() {
    // Must come first: the raycast reads the draw list and rectangles this builds.
    layout();
    processPointer();
}

} // namespace engine
