// In a window, the picture studio draws every map's picture and its levels' from the map's own
// scene, keeps them as files, and a later run reads them back instead of drawing again.
#include <filesystem>
#include <set>

#include "content/game/default_data.h"
#include "content/game/game_assets.h"
#include "content/game/map_layout.h"
#include "content/game/map_pictures.h"
#include "content/models/model_library.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/visual/camera.h"
#include "tests/platform/window/window_fixture.h"

using namespace windowtest;

namespace {

class MapPicturesInAWindow : public WindowTest {};

int coloursIn(const Sprite& s) {
    std::set<std::uint32_t> seen;
    for (std::size_t i = 0; i + 3 < s.pixels.size() && seen.size() < 200; i += 4 * 7)
        seen.insert(static_cast<std::uint32_t>(s.pixels[i]) << 16 |
                    static_cast<std::uint32_t>(s.pixels[i + 1]) << 8 | s.pixels[i + 2]);
    return static_cast<int>(seen.size());
}

} // namespace

TEST_F(MapPicturesInAWindow, TheStudioDrawsEachMapsPicturesOnceAndKeepsThem) {
    std::filesystem::remove_all(std::filesystem::path(world.folders().temporaryCache) / "pictures");
    content::registerMapPictures(world);
    const int maps = static_cast<int>(content::mapLayoutFiles().size());
    const int flat = coloursIn(*world.service<Sprites>().find(content::sprite::level(0, 0)));

    // The scene's own view, over the place where the studio builds each map: the studio's
    // ground, trees, sky and sun stay out of it.
    Object& view = world.createObject("SceneView");
    view.transform().setPosition(Vec3(0.0f, 40.0f, -90.0f));
    view.transform().setRotation(quatLookRotation(Vec3(0.0f, -40.0f, 90.0f)));
    view.addComponent<Camera>();
    frames(1);
    const ScreenImage before = shot();

    // An image on a screen not shown yet, given the placeholder, takes the drawn picture.
    Object& screen = createCanvas(world, "Canvas");
    Image& mapImage = screen.addComponent<Image>();
    mapImage.setSprite(world.service<Sprites>().find(content::sprite::map(0)));
    screen.setActive(false);

    Object& studioObject = world.createObject("PictureStudio");
    Ref<content::PictureStudio> studio(studioObject.addComponent<content::PictureStudio>());
    frames(1);
    EXPECT_EQ(world.findObjectsOfType<Camera>().size(), 1u) << "nothing drawn in the scene's first frame";
    frames(2);
    EXPECT_GT(world.findObjectsOfType<Camera>().size(), 1u) << "a map's shots are being taken";
    EXPECT_EQ(shot().rgb, before.rgb) << "the scene's view is unchanged while the studio works";
    world.destroy(view);
    for (int i = 0; i < 80 && studio.get() != nullptr; ++i)
        frames(1);
    EXPECT_EQ(studio.get(), nullptr) << "the studio goes when it is done";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(world.folders().temporaryCache) / "pictures"))
        files += entry.path().extension() == ".png" ? 1 : 0;
    EXPECT_EQ(files, maps * (content::kLevelsPerMap + 1));
    EXPECT_EQ(world.findObjectOfType<Camera>(), nullptr) << "its cameras go with the scenes it drew";
    EXPECT_EQ(mapImage.sprite(), world.service<Sprites>().find(content::sprite::map(0)));
    for (int m = 0; m < maps; ++m) {
        SCOPED_TRACE(m);
        EXPECT_TRUE(std::filesystem::is_regular_file(content::mapPictureFile(world, m)));
        const auto map = world.service<Sprites>().find(content::sprite::map(m));
        ASSERT_NE(map, nullptr);
        EXPECT_GT(coloursIn(*map), 3 * flat) << "a drawn scene, not the flat placeholder";
        for (int l = 0; l < content::kLevelsPerMap; ++l) {
            const auto level = world.service<Sprites>().find(content::sprite::level(m, l));
            ASSERT_NE(level, nullptr);
            EXPECT_GT(coloursIn(*level), 3 * flat) << "level " << l;
        }
    }

    // The next run reads them all from the cache, and its studio has nothing to draw.
    World again(enginetest::quietSettings());
    EXPECT_EQ(content::registerMapPictures(again), maps * (content::kLevelsPerMap + 1));
    Object& second = world.createObject("PictureStudio");
    Ref<content::PictureStudio> idle(second.addComponent<content::PictureStudio>());
    frames(2);
    EXPECT_EQ(idle.get(), nullptr);
    EXPECT_EQ(world.findObjectOfType<Camera>(), nullptr) << "nothing drawn again";
}
