#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace engine {

class MinimapCamera;
class MinimapItem;

/// The HUD's minimap image: shows its camera's picture (its Image takes a sprite named after the
/// camera's texture, which the window fills with what the camera draws) and an icon for every
/// minimap item the camera sees; highlighted items outside the picture sit at its edge in
/// their direction.
class MinimapRenderer : public Component {
public:
    void setCamera(MinimapCamera* camera);
    MinimapCamera* camera() const { return m_camera.get(); }

    /// Adds the item once (adding it again changes nothing); removed items drop out.
    void addHighlightedItem(MinimapItem& item);
    void removeHighlightedItem(MinimapItem& item);
    std::vector<MinimapItem*> highlightedItems() const;
    bool isHighlighted(const MinimapItem& item) const;

    /// Where the item's icon is drawn, in the image's own rectangle space (origin at its pivot),
    /// and whether it is drawn at all (false for an item outside the picture that is not
    /// highlighted). Needs a camera.
    bool iconPosition(const MinimapItem& item, Vec2& position) const;

    void awake() override;
    void lateUpdate() override;

private:
    struct Icon {
        Ref<MinimapItem> item;
        Ref<Object> object;
    };
    Ref<MinimapCamera> m_camera;
    std::vector<Ref<MinimapItem>> m_highlighted;
    std::vector<Icon> m_icons;
};

} // namespace engine
