/*
 * Puts the minimap camera's picture on a UI image and keeps icon objects over it for the active
 * minimap items. Each lateUpdate takes the items from the shared MinimapItems service, destroys
 * icons whose item has dropped out, creates missing ones, then places and styles those to be
 * drawn. Placement goes through iconPosition, which maps a world position to the camera's viewport
 * and then into this object's rectangle. Highlighting is a separate list that matters only for
 * items outside the picture. setCamera must come after the camera's awake, which creates the
 * texture, or the image gets no sprite.
 */
#include "platform/kits/minimap/minimap_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"
#include "platform/kits/minimap/minimap_camera.h"
#include "platform/kits/minimap/minimap_item.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite.h"
#include "platform/visual/camera.h"

namespace engine {

void MinimapRenderer::setCamera(MinimapCamera* camera) {
    // Stored before the checks below, so icons can be placed even when there is no image or
    // texture to show.
    m_camera = Ref<MinimapCamera>(camera);
    Image* image = getComponent<Image>();
    if (camera == nullptr || image == nullptr || !camera->texture())
        return;
    // The window fills the sprite of the texture's name with what the camera draws.
    const RenderTexture& texture = *camera->texture();
    Sprites& sprites = world().service<Sprites>();
    // A sprite already registered under the texture's name is reused, so setting the camera again
    // adds no second one.
    std::shared_ptr<const Sprite> sprite = sprites.has(texture.name)
                                               ? sprites.find(texture.name)
                                               : sprites.add(texture.name, texture.width, texture.height);
    image->setSprite(std::move(sprite));
}

void MinimapRenderer::addHighlightedItem(MinimapItem& item) {
    if (!isHighlighted(item))
        m_highlighted.emplace_back(&item);
}

void MinimapRenderer::removeHighlightedItem(MinimapItem& item) {
    std::erase_if(m_highlighted, [&](const Ref<MinimapItem>& r) { return r.get() == &item || !r; });
}

std::vector<MinimapItem*> MinimapRenderer::highlightedItems() const {
    std::vector<MinimapItem*> out;
    for (const Ref<MinimapItem>& r : m_highlighted)
        if (MinimapItem* i = r.get())
            out.push_back(i);
    return out;
}

bool MinimapRenderer::isHighlighted(const MinimapItem& item) const {
    return std::any_of(m_highlighted.begin(), m_highlighted.end(),
                       [&](const Ref<MinimapItem>& r) { return r.get() == &item; });
}

bool MinimapRenderer::iconPosition(const MinimapItem& item, Vec2& position) const {
    const MinimapCamera* mc = m_camera.get();
    const Camera* cam = mc != nullptr ? mc->camera() : nullptr;
    const RectTransform* rect = getComponent<RectTransform>();
    if (cam == nullptr || rect == nullptr)
        return false;
    const Vec3 vp = cam->worldToViewportPoint(item.transform().position());
    Vec2 at{vp.x, vp.y};
    const UiRect r = rect->rect();
    // Viewport coordinates run from 0 to 1 across the picture, borders included; depth is not
    // tested.
    const bool inside = at.x >= 0.0f && at.x <= 1.0f && at.y >= 0.0f && at.y <= 1.0f;
    if (!inside) {
        if (!isHighlighted(item))
            return false;
        // At the edge, the way to the item from the middle.
        const Vec2 d = at - Vec2{0.5f};
        // Dividing by the larger component, not the length, lands the point on the border of a
        // square instead of a circle. For at = (2.0, 0.75), d is (1.5, 0.25) and reach 1.5, so the
        // scale is 1/3 and the result about (1.0, 0.58).
        const float reach = std::max(std::fabs(d.x), std::fabs(d.y));
        at = Vec2{0.5f} + d * (0.5f / std::max(reach, 1e-6f));
        // Kept whole inside the picture.
        const Vec2 margin{r.width > 0.0f ? 0.5f * item.size / r.width : 0.0f,
                          r.height > 0.0f ? 0.5f * item.size / r.height : 0.0f};
        // The margin is half the icon as a fraction of the picture: a 16 unit icon on a 200 unit
        // wide picture gives 0.04, so x = 1.0 becomes 0.96.
        at = glm::clamp(at, margin, Vec2{1.0f} - margin);
    }
    // Fractions become units relative to the pivot: for a 200 unit wide rectangle starting at
    // -100, 0.96 gives 92.
    position = r.min() + at * r.size();
    return true;
}

void MinimapRenderer::awake() {
    if (getComponent<Image>() == nullptr)
        object().addComponent<Image>();
}

void MinimapRenderer::lateUpdate() {
    // Icons of items gone or no longer shown go; every item shown has one.
    const std::vector<MinimapItem*> items = world().service<MinimapItems>().items();
    std::erase_if(m_icons, [&](Icon& icon) {
        MinimapItem* item = icon.item.get();
        // The pointers are compared only with the list fetched this frame, so a disabled item
        // loses its icon just as a destroyed one does.
        const bool keep = item != nullptr && std::find(items.begin(), items.end(), item) != items.end();
        if (!keep)
            if (Object* o = icon.object.get())
                world().destroy(*o);
        return !keep;
    });
    std::erase_if(m_highlighted, [](const Ref<MinimapItem>& r) { return !r; });
    for (MinimapItem* item : items) {
        auto it =
            std::find_if(m_icons.begin(), m_icons.end(), [&](const Icon& i) { return i.item.get() == item; });
        if (it == m_icons.end()) {
            Object& o = createUiObject(object(), "Icon " + item->object().name());
            Image& image = o.addComponent<Image>();
            image.setRaycastTarget(false);
            m_icons.push_back({Ref<MinimapItem>(item), Ref<Object>(&o)});
            // push_back may reallocate the vector and always invalidates the end iterator, so the
            // new entry is looked up afresh.
            it = std::prev(m_icons.end());
        }
        Object* o = it->object.get();
        if (o == nullptr)
            continue;
        Vec2 at{0.0f};
        const bool shown = iconPosition(*item, at);
        if (o->activeSelf() != shown)
            o->setActive(shown);
        if (!shown)
            continue;
        RectTransform& r = requireRect(*o);
        r.setAnchors(Vec2{0.5f}, Vec2{0.5f});
        // Anchored at the middle of the picture; its own space is relative to its pivot.
        const RectTransform* mine = getComponent<RectTransform>();
        const Vec2 middle = mine != nullptr ? mine->rect().center() : Vec2{0.0f};
        // The icon is anchored to the picture's middle, while iconPosition measures from the
        // pivot. Subtracting the middle converts between them and keeps icons right for a pivot
        // that is not centred.
        r.setAnchoredPosition(at - middle);
        r.setSizeDelta(Vec2{item->size});
        Image* image = o->getComponent<Image>();
        // Colour, size and sprite are copied from the item each frame, so changes to a visible
        // item show without registering it again.
        image->setColor(item->color);
        if (image->sprite() != item->icon)
            image->setSprite(item->icon);
    }
}

} // namespace engine
