#pragma once
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/visual/material.h"

namespace engine {

/// What renderers have in common: their materials.
///
/// Each renderer has one or more material slots. A slot holds a shared material (null while
/// nothing is assigned; the backend then draws with its default). material() follows the
/// usual instance rule: on first access it replaces the slot's shared material by a copy of
/// its own, named "<name> (Instance)", so changing it changes this renderer only; from then on
/// sharedMaterial() returns that copy too. Assigning a shared material again ends the copy.
class Renderer : public Component {
public:
    /// The first slot's material; may be null.
    const std::shared_ptr<Material>& sharedMaterial() const { return m_materials.front(); }
    void setSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return m_materials; }
    /// Replaces every slot; an empty list leaves one empty slot.
    void setSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    int materialCount() const { return static_cast<int>(m_materials.size()); }

    /// This renderer's own copy of the first slot's material (of a new white material when the
    /// slot is empty); never null.
    const std::shared_ptr<Material>& material();
    /// Own copies of every slot's material.
    const std::vector<std::shared_ptr<Material>>& materials();
    /// The slot holds this renderer's own copy.
    bool hasOwnMaterial(int slot = 0) const;

    /// Drawn into the sun's shadow map (true unless set): a ground that nothing lies beneath
    /// saves the work.
    bool castShadows() const { return m_castShadows; }
    void setCastShadows(bool cast) { m_castShadows = cast; }

private:
    void makeOwn(std::size_t slot);

    std::vector<std::shared_ptr<Material>> m_materials{nullptr};
    std::vector<bool> m_own{false};
    bool m_castShadows = true;
};

} // namespace engine
