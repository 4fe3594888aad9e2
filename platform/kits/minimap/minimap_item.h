#pragma once
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/service.h"

namespace engine {

struct Sprite;

/// Marks an object shown on the minimap (checkpoints, markers): the minimap draws an icon at its
/// place; a highlighted one stays at the minimap's edge, pointing the way, while it is outside
/// the map shown.
class MinimapItem : public Component {
public:
    Color color = Color::yellow();
    /// Canvas units of the icon.
    float size = 16.0f;
    std::shared_ptr<const Sprite> icon;

    void onEnable() override;
    void onDisable() override;
};

/// The minimap items that are active now, in the order they became so (world.service<MinimapItems>()).
class MinimapItems : public Service {
public:
    using Service::Service;
    void add(MinimapItem& item);
    void remove(MinimapItem& item);
    std::vector<MinimapItem*> items() const;

private:
    std::vector<Ref<MinimapItem>> m_items;
};

} // namespace engine
