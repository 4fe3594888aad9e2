// The menus' map and level pictures: read from the cache folder's files where they are sound,
// flat placeholders in each map's colours where they are missing or damaged, and, in a window,
// drawn from each map's own scene and kept as files for the next run.
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <stb/stb_image_write.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "content/game/default_data.h"
#include "content/game/game_assets.h"
#include "content/game/map_layout.h"
#include "content/game/map_pictures.h"
#include "platform/core/world.h"
#include "platform/ui/sprite.h"

using namespace content;

namespace {

// Each test gets its own temporary folder as the root of its worlds' application folders, cleared
// before and after, so that nothing left by an earlier run is read as a cached picture. Worlds
// built one after another in a test share that root, so a later one finds the files the test has
// written.
class MapPictures : public ::testing::Test {
protected:
    // Members are initialised before this body runs, so `root` is already set here although it is
    // declared last.
    MapPictures() { std::filesystem::remove_all(root); }
    ~MapPictures() override { std::filesystem::remove_all(root); }

    // Nothing is echoed, but the log is captured, because the tests search it for what was or
    // wasn't reported.
    engine::WorldSettings settings() const {
        engine::WorldSettings s;
        s.folders = engine::AppFolders::under(root.string());
        s.logEcho = false;
        s.logCapture = true;
        return s;
    }
    static std::shared_ptr<const engine::Sprite> find(engine::World& world, const std::string& name) {
        return world.service<engine::Sprites>().find(name);
    }
    // Packs a pixel as 0xRRGGBB and drops its alpha. The point must lie inside the picture, as
    // nothing here checks it.
    static std::uint32_t pixel(const engine::Sprite& s, int x, int y) {
        // Rows follow one another at four bytes a pixel: in a picture 100 wide, (7, 7) starts at
        // byte (7 * 100 + 7) * 4 = 2828.
        const std::size_t at =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(s.width) + static_cast<std::size_t>(x)) *
            4;
        return static_cast<std::uint32_t>(s.pixels[at]) << 16 |
               static_cast<std::uint32_t>(s.pixels[at + 1]) << 8 | s.pixels[at + 2];
    }

    // The test's name and the process number keep tests that run at the same time out of each
    // other's folders.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() /
        ("farm-pictures-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
         "-" + std::to_string(::getpid()));
};

} // namespace

TEST_F(MapPictures, WithoutFilesEveryMapAndLevelHasAPlaceholderInItsMapsColours) {
    engine::World world(settings());
    // The result counts pictures read from files, so an empty cache gives 0 though every sprite is
    // registered.
    EXPECT_EQ(registerMapPictures(world), 0);
    const int maps = static_cast<int>(mapLayoutFiles().size());
    std::set<std::uint32_t> grounds;
    for (int m = 0; m < maps; ++m) {
        SCOPED_TRACE(m);
        auto map = find(world, sprite::map(m));
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->width, kMapPictureWidth);
        EXPECT_EQ(map->height, kMapPictureHeight);
        // The last row but one is ground in a placeholder. The levels are sampled in that row too
        // and must match exactly.
        const std::uint32_t ground = pixel(*map, 10, map->height - 2);
        grounds.insert(ground);
        for (int l = 0; l < kLevelsPerMap; ++l) {
            auto level = find(world, sprite::level(m, l));
            ASSERT_NE(level, nullptr) << l;
            EXPECT_EQ(level->width, kLevelPictureWidth);
            EXPECT_EQ(pixel(*level, 5, level->height - 2), ground)
                << "a level of map " << m << " looks like it";
        }
    }
    // A set drops duplicates, so two maps with the same ground colour would leave it smaller than
    // the number of maps.
    EXPECT_EQ(grounds.size(), static_cast<std::size_t>(maps)) << "each map's placeholder is its own";
    EXPECT_FALSE(world.log().contains("cannot read")) << "missing files are no fault";
}

// A sound file is used as it is; a damaged one is named in the log and its placeholder shown.
TEST_F(MapPictures, CachedFilesAreReadAndADamagedOneFallsBackToThePlaceholder) {
    std::string goodFile;
    std::string badFile;
    {
        // This world only supplies the file names. It is gone before the files are written, and
        // the one built below is the one that reads them.
        engine::World world(settings());
        goodFile = levelPictureFile(world, 1, 4);
        badFile = mapPictureFile(world, 2);
    }
    std::filesystem::create_directories(std::filesystem::path(goodFile).parent_path());
    std::vector<std::uint8_t> red(static_cast<std::size_t>(kLevelPictureWidth * kLevelPictureHeight * 4));
    for (std::size_t i = 0; i < red.size(); i += 4) {
        // In hexadecimal 200, 10, 20 is C8, 0A, 14, the 0xC80A14 looked for below.
        red[i] = 200;
        red[i + 1] = 10;
        red[i + 2] = 20;
        red[i + 3] = 255;
    }
    // stb returns 0 when it can't write. The last argument is the length of a row in bytes, four
    // for each pixel with no padding.
    ASSERT_NE(stbi_write_png(goodFile.c_str(), kLevelPictureWidth, kLevelPictureHeight, 4, red.data(),
                             kLevelPictureWidth * 4),
              0);
    // The first four bytes match a PNG's signature and the fifth does not. A stream creates no
    // folders, so the folder must exist by now.
    std::ofstream(badFile, std::ios::binary) << "\x89PNG not really";

    engine::World world(settings());
    // The sound file counts and the damaged one doesn't.
    EXPECT_EQ(registerMapPictures(world), 1);
    auto good = find(world, sprite::level(1, 4));
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(pixel(*good, 7, 7), 0xC80A14u);
    auto bad = find(world, sprite::map(2));
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->width, kMapPictureWidth) << "the placeholder";
    EXPECT_TRUE(world.log().contains(badFile)) << "the damaged file is named";
    EXPECT_NE(pixel(*find(world, sprite::level(1, 3)), 7, 7), 0xC80A14u) << "the other levels keep theirs";
}

// No two pictures share a file, and every file is in the cache folder.
TEST_F(MapPictures, FileNamesFollowTheMapAndLevel) {
    engine::World world(settings());
    std::set<std::string> names;
    const int maps = static_cast<int>(mapLayoutFiles().size());
    for (int m = 0; m < maps; ++m) {
        names.insert(mapPictureFile(world, m));
        for (int l = 0; l < kLevelsPerMap; ++l)
            names.insert(levelPictureFile(world, m, l));
    }
    // Each map has one picture of its own and one for each level: 2 maps of 5 levels would need 2
    // * 6 = 12 different names.
    EXPECT_EQ(names.size(), static_cast<std::size_t>(maps * (kLevelsPerMap + 1)));
    // Searching backwards from position 0 can match only at the very start, so 0 means the name
    // begins with the folder.
    for (const std::string& n : names)
        EXPECT_EQ(n.rfind(world.folders().temporaryCache, 0), 0u) << n << " is in the cache folder";
}
