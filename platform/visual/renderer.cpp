/*
 * Manages material slots that switch from shared to own copies on first access. The material list
 * and the ownership flags run in parallel and must keep equal, non-zero lengths, which is what
 * makes front() valid.
 */
#include "platform/visual/renderer.h"

namespace engine {

void Renderer::setSharedMaterial(std::shared_ptr<Material> material) {
    m_materials.front() = std::move(material);
    // With the flag cleared, the next material() call copies the newly assigned material.
    m_own.front() = false;
}

void Renderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    if (materials.empty())
        materials.push_back(nullptr);
    m_materials = std::move(materials);
    m_own.assign(m_materials.size(), false);
}

void Renderer::makeOwn(std::size_t slot) {
    if (m_own[slot])
        return;
    const std::shared_ptr<Material>& shared = m_materials[slot];
    // The copy is finished before the slot is overwritten, since `shared` refers to that very
    // slot.
    auto copy =
        shared != nullptr ? std::make_shared<Material>(*shared) : std::make_shared<Material>("Default");
    copy->setName(copy->name() + " (Instance)");
    m_materials[slot] = std::move(copy);
    m_own[slot] = true;
}

const std::shared_ptr<Material>& Renderer::material() {
    makeOwn(0);
    return m_materials.front();
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    for (std::size_t i = 0; i < m_materials.size(); ++i)
        makeOwn(i);
    return m_materials;
}

bool Renderer::hasOwnMaterial(int slot) const {
    // The sign is tested before the cast, which would turn -1 into a huge index.
    return slot >= 0 && static_cast<std::size_t>(slot) < m_own.size() &&
           m_own[static_cast<std::size_t>(slot)];
}

} // namespace engine
