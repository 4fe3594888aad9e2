/*
 * Provides the pictures of maps and levels that the menus show. At first each sprite is registered
 * from a cached PNG or, failing that, as a banded placeholder. The studio then goes through the
 * maps that lack a cached picture, one at a time: it builds the map's scene offstage, queues
 * shots, gives each shot a camera with its own texture, and reads the textures back on a later
 * update. Every picture read is written to the cache and swapped into the interface. Sprite names
 * tie the stages together, since a shot's texture, file and sprite are all looked up by the same
 * name.
 */
#include "content/game/map_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include <stb/stb_image_write.h>

#include "content/game/default_data.h"
#include "content/game/game_assets.h"
#include "content/game/map_layout.h"
#include "content/game/map_world.h"
#include "content/models/model_library.h"
#include "menus/level_selection_menu_manager.h"
#include "menus/level_ui_button.h"
#include "menus/map_selection_menu_manager.h"
#include "platform/core/folders.h"
#include "platform/core/world.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/visual/camera.h"
#include "platform/visual/texture_readback.h"
#include "state/game_constants.h"

using engine::Color;
using engine::Object;
using engine::Vec2;
using engine::Vec3;
using engine::World;

namespace content {

namespace {

// Raised when the way the pictures are taken changes, or the models they show, so that old
// files are not used.
constexpr unsigned kPictureVersion = 2;
// Frames a camera's texture may take to be drawn before its picture is given up.
constexpr int kMaxWaitFrames = 3;

// Hashes byte by byte, with the picture version mixed into the starting value. Each step is
// reversible, so the same text under another version always gives another hash and the old file
// names stop matching.
std::string hashOf(std::string_view text) {
    std::uint32_t h = 2166136261u ^ kPictureVersion;
    for (char c : text)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    // Eight hex digits and the terminating zero.
    char out[9];
    std::snprintf(out, sizeof out, "%08x", h);
    return out;
}

std::string pictureFolder(const World& world) {
    return (std::filesystem::path(world.folders().temporaryCache) / "pictures").string();
}

// The hash covers the map's whole layout text, so any edit to that text changes the names of the
// map's picture and of all its level pictures, and they are drawn again. An index outside the
// layout files gets "none" in place of a hash.
std::string pictureFile(const World& world, int map, const std::string& stem) {
    const auto& files = mapLayoutFiles();
    const std::string hash = map >= 0 && static_cast<std::size_t>(map) < files.size()
                                 ? hashOf(files[static_cast<std::size_t>(map)].text)
                                 : std::string("none");
    return (std::filesystem::path(pictureFolder(world)) / (stem + "-" + hash + ".png")).string();
}

// Empty for an index out of range or a layout that fails its checks; in the second case each fault
// goes to the log. Callers must cope with an empty result.
std::optional<MapLayout> layoutOf(World& world, int map) {
    const auto& files = mapLayoutFiles();
    if (map < 0 || static_cast<std::size_t>(map) >= files.size())
        return std::nullopt;
    const MapLayoutFile& file = files[static_cast<std::size_t>(map)];
    MapLayoutRead read = readMapLayout(file.text, file.name);
    if (!read.layout) {
        for (const std::string& e : read.errors)
            world.log().error(e);
        return std::nullopt;
    }
    return std::move(*read.layout);
}

// Sky over the map's hills and ground, in flat bands.
std::vector<std::uint8_t> placeholder(const MapLayout* layout, int width, int height) {
    // A null layout, from a map whose file could not be read, falls back to fixed colours. Hills
    // without a colour of their own are the ground colour taken 15% towards black.
    const Color sky = layout != nullptr ? layout->skyColour : Color{0.6f, 0.8f, 1.0f, 1.0f};
    const Color ground = layout != nullptr ? layout->groundColour : Color{0.35f, 0.6f, 0.3f, 1.0f};
    const Color hills = layout != nullptr && layout->hillColour ? *layout->hillColour
                                                                : engine::lerp(ground, Color::black(), 0.15f);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        const float v = static_cast<float>(y) / static_cast<float>(height);
        // The bands are shares of the height: of 100 rows, 0 to 41 are sky, 42 to 51 hills and 52
        // to 99 ground.
        const Color c = v < 0.42f ? sky : v < 0.52f ? hills : ground;
        const engine::Color32 b = engine::toColor32(c);
        for (int x = 0; x < width; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                    static_cast<std::size_t>(x)) *
                                   4;
            rgba[at] = b.r;
            rgba[at + 1] = b.g;
            rgba[at + 2] = b.b;
            rgba[at + 3] = 255;
        }
    }
    return rgba;
}

// From the cache file, else the placeholder; true when the file was used.
bool registerPicture(World& world, const std::string& name, const std::string& file, const MapLayout* layout,
                     int width, int height) {
    engine::Sprites& sprites = world.service<engine::Sprites>();
    std::error_code missing;
    // A file that exists but cannot be loaded also falls through to the placeholder, so the name
    // gets a picture either way. The error code keeps the file check from throwing.
    if (std::filesystem::is_regular_file(file, missing) && sprites.loadFile(name, file) != nullptr)
        return true;
    sprites.addPixels(name, width, height, placeholder(layout, width, height));
    return false;
}

// True only when the map's picture and all its level pictures are on disk. A single missing file
// has the whole map drawn again.
bool cached(const World& world, int map) {
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(mapPictureFile(world, map), ignored))
        return false;
    for (int level = 0; level < kLevelsPerMap; ++level)
        if (!std::filesystem::is_regular_file(levelPictureFile(world, map, level), ignored))
            return false;
    return true;
}

const char* playerModel(PlayerKind kind) {
    switch (kind) {
    case PlayerKind::Foot:
        return "Farmer 1";
    case PlayerKind::Tractor:
        return "Tractor";
    case PlayerKind::Harvester:
        return "Harvester";
    case PlayerKind::Pickup:
        return "Pickup";
    case PlayerKind::Loader:
        return "Front Loader";
    case PlayerKind::Drone:
        return "Drone";
    }
    // Reached only by a value that is none of the enumerators.
    return "Farmer 1";
}

// Layout points are flat, so their y becomes the world's z; `height` is counted from the ground,
// not from zero.
Vec3 onGround(Vec2 p, float height = 0.0f) {
    return {p.x, kGroundHeight + height, p.y};
}

// A camera into a texture of its own, named for the sprite it becomes.
// Everything of the studio's stands on the offstage layer, which only its own cameras draw.
void putOffstage(Object& o) {
    // Goes down the whole subtree, so it has to be called after the children have been added.
    o.setLayer(engine::Camera::kOffstageLayer);
    for (engine::Transform* child : o.transform().children())
        putOffstage(child->object());
}

// The interface's holders of a sprite that was replaced take the new one.
void replaceSprite(World& world, const std::shared_ptr<const engine::Sprite>& old,
                   const std::shared_ptr<const engine::Sprite>& now) {
    // A null `old` would match every image that has no sprite yet and give them all this picture.
    if (old == nullptr || now == nullptr)
        return;
    // Holders are matched by pointer, not by name: only those showing exactly the replaced sprite
    // change, and an image given some other sprite meanwhile keeps it.
    for (engine::Image* image : world.findObjectsOfType<engine::Image>(true))
        if (image->sprite() == old)
            image->setSprite(now);
    for (MapSelectionMenuManager* maps : world.findObjectsOfType<MapSelectionMenuManager>(true))
        std::replace(maps->mapSprite.begin(), maps->mapSprite.end(), old, now);
    for (LevelUIButton* button : world.findObjectsOfType<LevelUIButton>(true))
        if (button->levelSprite == old)
            button->levelSprite = now;
}

// The sprite's name is also given to the render texture, and Collect uses it to find the file to
// write and the sprite to replace. `eye` and `target` must differ, or there is no direction to
// look in.
void addCamera(Object& parent, const std::string& sprite, Vec3 eye, Vec3 target, int width, int height,
               float fieldOfView) {
    Object& o = parent.world().createObject(sprite, &parent);
    o.transform().setPosition(eye);
    o.transform().setRotation(engine::quatLookRotation(target - eye));
    auto& camera = o.addComponent<engine::Camera>();
    camera.setFieldOfView(fieldOfView);
    camera.setFarClipPlane(1400.0f);
    // Draws the offstage layer alone, so nothing of the running level gets into the picture.
    camera.setCullingMask(1u << engine::Camera::kOffstageLayer);
    camera.setTargetTexture(
        std::make_shared<engine::RenderTexture>(engine::RenderTexture{sprite, width, height}));
}

} // namespace

// Indices count from 0 and file names from 1: map 0 has "map_1-" and its third level "level_1_3-",
// each followed by the hash and ".png".
std::string mapPictureFile(const World& world, int map) {
    return pictureFile(world, map, "map_" + std::to_string(map + 1));
}

std::string levelPictureFile(const World& world, int map, int level) {
    return pictureFile(world, map, "level_" + std::to_string(map + 1) + "_" + std::to_string(level + 1));
}

// Returns how many pictures came from the cache; the rest are placeholders until the studio
// replaces them. A map with an unreadable layout still gets its sprites, in the fallback colours.
int registerMapPictures(World& world) {
    int fromFiles = 0;
    const int maps = static_cast<int>(mapLayoutFiles().size());
    for (int m = 0; m < maps; ++m) {
        const std::optional<MapLayout> layout = layoutOf(world, m);
        const MapLayout* l = layout ? &*layout : nullptr;
        fromFiles += registerPicture(world, sprite::map(m), mapPictureFile(world, m), l, kMapPictureWidth,
                                     kMapPictureHeight)
                         ? 1
                         : 0;
        for (int level = 0; level < kLevelsPerMap; ++level)
            fromFiles += registerPicture(world, sprite::level(m, level), levelPictureFile(world, m, level), l,
                                         kLevelPictureWidth, kLevelPictureHeight)
                             ? 1
                             : 0;
    }
    return fromFiles;
}

// One step per frame: finish the batch in flight, move to the next map once the current one has no
// shots left, then set up the next batch. A batch is therefore read back in a later update than
// the one that made it, after its cameras have had a chance to draw.
void PictureStudio::update() {
    if (!world().service<engine::TextureReadback>().available())
        return;
    // The scene's first frame is shown before any picture is drawn.
    if (!started) {
        started = true;
        return;
    }
    if (!Collect())
        return;
    // No shots left and no batch in flight means the map is finished. Its scene must stay until
    // then, because shots held over for later batches still need it.
    if (pending.empty()) {
        if (Object* s = scene.get()) {
            s->setActive(false);
            world().destroy(*s);
        }
        const int maps = static_cast<int>(mapLayoutFiles().size());
        // Advanced before it is tested, so `map` has to start one below the first map to be
        // considered.
        ++map;
        while (map < maps && cached(world(), map))
            ++map;
        // After the last map the studio removes its own object, which ends the updates.
        if (map >= maps) {
            world().destroy(object());
            return;
        }
        Build(map);
    }
    TakeBatch();
}

void PictureStudio::Build(int index) {
    // With an unreadable layout nothing is queued. TakeBatch then makes a batch without cameras,
    // Collect finishes it on the next update, and the studio goes on to the following map.
    const std::optional<MapLayout> layout = layoutOf(world(), index);
    if (!layout)
        return;
    const MapWorld built = buildMapWorld(world(), *layout, false);
    scene = engine::Ref<Object>(*built.environment);
    putOffstage(*built.environment);

    // The map from beyond its fence with the sun behind the camera, high enough to see its fields.
    const Vec3 light = engine::quatFromEuler(layout->sun.x, layout->sun.y, 0.0f) * engine::axis::forward;
    // The horizontal direction against the light, that is towards the sun. With the sun straight
    // overhead it has almost no length and cannot be normalized, so the camera goes to the south
    // side instead.
    Vec2 away(-light.x, -light.z);
    away = glm::length(away) > 1e-3f ? glm::normalize(away) : Vec2(0.0f, -1.0f);
    // Half the ground's diagonal, the distance from the centre to a corner, so the eye is outside
    // the fence in any direction. A map of 200 by 200 m gives 141.4 m: the eye stands about 148.5
    // m out and 63.6 m up.
    const float reach = glm::length(layout->size) * 0.5f;
    pending.push_back(Shot{.sprite = sprite::map(index),
                           .file = mapPictureFile(world(), index),
                           .eye = onGround(away * reach * 1.05f, reach * 0.45f),
                           .target = Vec3(0.0f),
                           .width = kMapPictureWidth,
                           .height = kMapPictureHeight,
                           .fieldOfView = 50.0f});

    // Each level from behind and above its player, looking the way to its work.
    for (int level = 0; level < kLevelsPerMap && static_cast<std::size_t>(level) < layout->levels.size();
         ++level) {
        const LevelLayout& l = layout->levels[static_cast<std::size_t>(level)];
        const float heading = l.spawn.heading * engine::kDeg2Rad;
        Vec2 toWork = l.site - l.spawn.at;
        const float distance = glm::length(toWork);
        // Within 2 m of the site the direction would be unreliable, or a division by zero, so the
        // spawn heading is used: 90 degrees gives (1, 0), east.
        toWork = distance > 2.0f ? toWork / distance : Vec2(std::sin(heading), std::cos(heading));
        const bool drone = l.kind == PlayerKind::Drone;
        const bool onFoot = l.kind == PlayerKind::Foot;
        const float back = onFoot ? 7.0f : 13.0f;
        const float up = onFoot ? 4.0f : 7.5f;
        const float lift = drone ? 4.0f : 0.0f;
        // The camera aims at a point half way to the work, but 6 to 40 m ahead of the player: a
        // site 60 m off gives 30 m, one 8 m off gives 6 m, one 100 m off gives 40 m. A drone
        // hovers at 4 m, so its eye is at 11.5 m and its target at 2 m.
        pending.push_back(Shot{
            .sprite = sprite::level(index, level),
            .file = levelPictureFile(world(), index, level),
            .eye = onGround(l.spawn.at - toWork * back, up + lift),
            .target = onGround(l.spawn.at + toWork * std::clamp(distance * 0.5f, 6.0f, 40.0f), lift * 0.5f),
            .width = kLevelPictureWidth,
            .height = kLevelPictureHeight,
            .fieldOfView = 55.0f,
            .model = playerModel(l.kind),
            .modelAt = onGround(l.spawn.at, lift),
            .modelHeading = l.spawn.heading});
    }
}

void PictureStudio::TakeBatch() {
    // Shots whose players stand far enough apart to keep out of each other's pictures share a
    // frame; the others wait for a later one.
    constexpr float kApart = 80.0f;
    Object& root = world().createObject("PictureShots");
    batch = engine::Ref<Object>(root);
    std::vector<Vec3> players;
    std::vector<Shot> later;
    for (Shot& shot : pending) {
        // A shot without a model, such as the map's own, never has to wait. The first shot with
        // one always fits, as no player stands there yet, so every batch shortens the queue. With
        // players at x = 0, 50 and 100 on one line, the first and third share a frame and the
        // second waits for the next.
        const bool clear = shot.model.empty() || std::all_of(players.begin(), players.end(), [&](Vec3 p) {
                               return glm::length(p - shot.modelAt) >= kApart;
                           });
        if (!clear) {
            later.push_back(std::move(shot));
            continue;
        }
        addCamera(root, shot.sprite, shot.eye, shot.target, shot.width, shot.height, shot.fieldOfView);
        if (!shot.model.empty()) {
            players.push_back(shot.modelAt);
            // If the model cannot be spawned, the picture is still taken, only without its player.
            if (Object* player = models::spawnModel(world(), shot.model, &root)) {
                player->transform().setPosition(shot.modelAt);
                player->transform().setRotation(engine::quatAngleAxis(shot.modelHeading, engine::axis::up));
            }
        }
        files[shot.sprite] = shot.file;
    }
    // Done last, when the cameras and players are all under the root; a player left on another
    // layer would be missing from the pictures.
    putOffstage(root);
    pending = std::move(later);
    waited = 0;
}

// Returns true when no batch is in flight, either because there was none or because it has just
// been finished, and false while its textures are still awaited.
bool PictureStudio::Collect() {
    Object* shots = batch.get();
    if (shots == nullptr)
        return true;
    engine::TextureReadback& readback = world().service<engine::TextureReadback>();
    bool allDrawn = true;
    std::vector<std::pair<const engine::RenderTexture*, std::vector<std::uint8_t>>> pictures;
    for (engine::Camera* camera : shots->getComponentsInChildren<engine::Camera>()) {
        const auto& texture = camera->targetTexture();
        int w = 0;
        int h = 0;
        std::vector<std::uint8_t> rgba;
        // A texture that cannot be read yet, or comes back in another size than was asked for,
        // counts as not drawn.
        if (texture == nullptr || !readback.read(*texture, w, h, rgba) || w != texture->width ||
            h != texture->height) {
            allDrawn = false;
            continue;
        }
        pictures.emplace_back(texture.get(), std::move(rgba));
    }
    // The first two incomplete tries wait for another frame; the third goes on with whatever was
    // read. A picture given up keeps its present sprite and gets no file, so a later run finds the
    // map uncached and tries again.
    if (!allDrawn && ++waited < kMaxWaitFrames)
        return false;

    std::string error;
    // Without the folder the pictures still reach the interface for this run; they are only not
    // kept on disk.
    if (!engine::ensureFolder(pictureFolder(world()), &error))
        world().log().error("The map pictures are not kept: " + error);
    engine::Sprites& sprites = world().service<engine::Sprites>();
    for (auto& [texture, rgba] : pictures) {
        // Makes each pixel opaque, whatever alpha the drawing left in the texture, so the
        // interface does not show through the picture.
        for (std::size_t i = 3; i < rgba.size(); i += 4)
            rgba[i] = 255;
        const std::string& file = files[texture->name];
        // Written aside and renamed into place: a picture cut short is never read as whole,
        // and the browser keeps what is renamed into its storage.
        const std::string aside = file + ".part";
        std::error_code renamed;
        // The rename is tried only after the PNG was written, and the comma operator lets its
        // error code be tested in the same condition.
        if (stbi_write_png(aside.c_str(), texture->width, texture->height, 4, rgba.data(),
                           texture->width * 4) != 0 &&
            (std::filesystem::rename(aside, file, renamed), !renamed))
            ++written;
        else
            world().log().error("The map picture \"" + file + "\" cannot be written");
        // The old sprite is fetched before addPixels puts the new one under its name, since the
        // holders can only be recognized by the old pointer. The pixels are moved away in that
        // call, so the file has to be written first.
        const std::shared_ptr<const engine::Sprite> old =
            sprites.has(texture->name) ? sprites.find(texture->name) : nullptr;
        replaceSprite(world(), old,
                      sprites.addPixels(texture->name, texture->width, texture->height, std::move(rgba)));
    }
    // Out of this frame's drawing at once; gone at its end.
    shots->setActive(false);
    world().destroy(*shots);
    // Clears the way for the next batch: with no batch set, Collect returns true at once.
    batch = {};
    return true;
}

// Gives the level buttons the pictures of the selected map each time this is enabled, so the
// selection must be set beforehand. Button ids are used as level indices counted from 0. A button
// with no registered picture keeps what it shows.
void LevelPictures::onEnable() {
    const LevelSelectionMenuManager* levels = levelSelection.get();
    if (levels == nullptr)
        return;
    const int map = GameConstants::currentlySelectedMap;
    engine::Sprites& sprites = world().service<engine::Sprites>();
    for (const engine::Ref<LevelUIButton>& ref : levels->levelButtons) {
        LevelUIButton* button = ref.get();
        if (button == nullptr)
            continue;
        const std::string name = sprite::level(map, button->id);
        if (!sprites.has(name))
            continue;
        // Button and image hold the same sprite, so when the studio finishes the real picture
        // later, replaceSprite finds and updates both.
        button->levelSprite = sprites.find(name);
        if (engine::Image* image = button->levelImage.get())
            image->setSprite(button->levelSprite);
    }
}

} // namespace content
