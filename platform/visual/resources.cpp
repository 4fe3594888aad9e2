/*
 * Stores assets of differing types in one map by erasing their type and keeping a type index
 * beside each pointer. Registration goes through put() and lookup through get(), so the typed
 * templates can cast back to the type that matched. Materials add two conveniences: a name taken
 * from the path and a visible fallback.
 */
#include "platform/visual/resources.h"

#include "platform/core/type_name.h"
#include "platform/core/world.h"

namespace engine {

Resources::Resources(World& world)
    : Service(world),
      m_missing(std::make_shared<Material>("Missing material", Color{1.0f, 0.0f, 1.0f, 1.0f})) {}

void Resources::put(const std::type_info& type, std::string path, std::shared_ptr<void> asset) {
    if (asset == nullptr) {
        world().log().error("Resource \"" + path + "\" (" + demangledName(type) +
                            ") refused: no asset given");
        return;
    }
    auto& slots = m_assets[std::move(path)];
    // Replacing in place keeps one slot per type and path. Anyone still holding the old asset
    // keeps it alive.
    for (auto& [t, a] : slots)
        if (t == std::type_index(type)) {
            a = std::move(asset);
            return;
        }
    slots.emplace_back(type, std::move(asset));
}

std::shared_ptr<void> Resources::get(std::type_index type, std::string_view path) const {
    const auto it = m_assets.find(path);
    if (it == m_assets.end())
        return nullptr;
    for (const auto& [t, a] : it->second)
        if (t == type)
            return a;
    return nullptr;
}

// The map iterates in key order, which sorts the result, and put() ensures that a path appears
// once.
std::vector<std::string> Resources::pathsOf(std::type_index type) const {
    std::vector<std::string> out;
    for (const auto& [path, slots] : m_assets)
        for (const auto& slot : slots)
            if (slot.first == type)
                out.push_back(path);
    return out;
}

std::shared_ptr<Material> Resources::addMaterial(std::string path, Material material) {
    if (material.name().empty() || material.name() == Material().name()) {
        // A path without a slash becomes the name whole. This must happen before the path is moved
        // into add().
        const auto slash = path.find_last_of('/');
        material.setName(slash == std::string::npos ? path : path.substr(slash + 1));
    }
    // The caller gets the registered object itself, so later edits reach everyone who loads it.
    auto shared = std::make_shared<Material>(std::move(material));
    add<Material>(std::move(path), shared);
    return shared;
}

void Resources::addMaterial(std::string path, std::shared_ptr<Material> material) {
    add<Material>(std::move(path), std::move(material));
}

std::shared_ptr<Material> loadMaterial(World& world, std::string_view path) {
    Resources& resources = world.service<Resources>();
    if (auto found = resources.find<Material>(path))
        return found;
    world.log().error("Material \"" + std::string(path) +
                      "\" is not among the resources; using the missing material");
    // Shared by all failed loads, so editing it would change each of their users.
    return resources.missingMaterial();
}

} // namespace engine
