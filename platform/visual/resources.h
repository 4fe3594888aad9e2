#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/service.h"
#include "platform/visual/material.h"

namespace engine {

/// The assets of one world by resource path ("material/path_mat"): content registers them
/// (materials, and whatever other kinds of asset other parts of the engine keep here), and
/// components load them by path. One path may hold one asset of each kind. The registry
/// lives as long as the world, across scenes.
class Resources : public Service {
public:
    explicit Resources(World& world);

    /// Registers (or replaces) the asset of kind T at `path`. A null asset is refused with
    /// an error in the log.
    template <class T>
    void add(std::string path, std::shared_ptr<T> asset) {
        put(typeid(T), std::move(path), std::move(asset));
    }
    /// The asset of kind T at `path`, or null.
    template <class T>
    std::shared_ptr<T> find(std::string_view path) const {
        return std::static_pointer_cast<T>(get(std::type_index(typeid(T)), path));
    }
    template <class T>
    bool has(std::string_view path) const {
        return get(std::type_index(typeid(T)), path) != nullptr;
    }
    /// Paths holding an asset of kind T, sorted.
    template <class T>
    std::vector<std::string> paths() const {
        return pathsOf(std::type_index(typeid(T)));
    }

    /// Registers a material; one left with the default name "Material" takes the last part
    /// of the path ("path_mat").
    std::shared_ptr<Material> addMaterial(std::string path, Material material);
    void addMaterial(std::string path, std::shared_ptr<Material> material);

    /// The material handed out for a path that holds none: magenta, so the fault shows on
    /// screen. One per world, shared by every such load.
    const std::shared_ptr<Material>& missingMaterial() const { return m_missing; }

private:
    void put(const std::type_info& type, std::string path, std::shared_ptr<void> asset);
    std::shared_ptr<void> get(std::type_index type, std::string_view path) const;
    std::vector<std::string> pathsOf(std::type_index type) const;

    std::map<std::string, std::vector<std::pair<std::type_index, std::shared_ptr<void>>>, std::less<>>
        m_assets;
    std::shared_ptr<Material> m_missing;
};

/// The shared material registered at `path`. For a path without one: an error naming the
/// path in the log, and the world's magenta missing-material (never null).
std::shared_ptr<Material> loadMaterial(World& world, std::string_view path);

} // namespace engine
