#pragma once
// The pictures of the maps and their levels in the menus, drawn from each map's own 3D scene:
// the map seen over its fence from the sun's side, and each level seen from behind its player
// (the farmer, the vehicle or the drone at the level's start) towards its work. A window's
// renderer draws them once, by cameras into textures, and they are kept as PNG files in the
// cache folder ("pictures/"); the file names carry a hash of the map's layout, so a changed
// map is drawn again. Headless, the cached files are used, or flat placeholders in the map's
// own colours where there are none.
#include <map>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace engine {
class Object;
class World;
} // namespace engine
class LevelSelectionMenuManager;

namespace content {

/// Sizes of the pictures, pixels.
inline constexpr int kMapPictureWidth = 512;
inline constexpr int kMapPictureHeight = 256;
inline constexpr int kLevelPictureWidth = 320;
inline constexpr int kLevelPictureHeight = 240;

/// The cache files of map `map`'s picture and of its level `level`'s (positions from 0).
std::string mapPictureFile(const engine::World& world, int map);
std::string levelPictureFile(const engine::World& world, int map, int level);

/// Registers sprite::map(m) and sprite::level(m, l) for every map and level: each from its
/// cached file where that reads, else a flat placeholder (a damaged file is named in the log).
/// Returns how many came from files.
int registerMapPictures(engine::World& world);

/// Draws the pictures the cache lacks, one map at a time, from the scene's second frame on (the
/// first is shown without waiting for them): the map's world is built on the offstage layer,
/// which the scene's own cameras do not draw, its shots are drawn a few at a time (those whose
/// players stand far apart share a frame), and each is read back the next frame, written and
/// put in place of its sprite, in the interface's images and lists too. Headless, or with every
/// picture cached, it does nothing. It goes when it is done; pictures of a map it could not
/// finish (the scene ended first) are drawn the next time its scene runs.
class PictureStudio : public engine::Component {
public:
    void update() override;

    /// Pictures written so far.
    int Written() const { return written; }

private:
    struct Shot {
        std::string sprite = {};
        std::string file = {};
        engine::Vec3 eye{0.0f};
        engine::Vec3 target{0.0f};
        int width = 0;
        int height = 0;
        float fieldOfView = 50.0f;
        /// The level's player model standing in the picture (none for the map's).
        std::string model = {};
        engine::Vec3 modelAt{0.0f};
        float modelHeading = 0.0f;
    };
    void Build(int map);
    void TakeBatch();
    // Reads back the batch drawn last frame; false while it waits for it.
    bool Collect();

    bool started = false;
    int map = -1;
    int waited = 0;
    int written = 0;
    std::vector<Shot> pending;
    std::map<std::string, std::string> files;
    engine::Ref<engine::Object> scene;
    engine::Ref<engine::Object> batch;
};

/// On the level-selection screen, before its LevelSelectionMenuManager: when the screen opens,
/// gives each level button the picture of its level on the selected map.
class LevelPictures : public engine::Component {
public:
    engine::Ref<LevelSelectionMenuManager> levelSelection;

    void onEnable() override;
};

} // namespace content
