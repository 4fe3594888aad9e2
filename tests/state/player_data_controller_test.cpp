/*
 * Runs the player-record controller against real files in a temporary folder, from first start
 * through damaged saves, failed writes and symbolic links. A small "Splash" scene supplies default
 * data and a controller, and loading it makes the controller read the save or build a new record.
 * The live controller is reached through a static instance, so the fixture clears it around each
 * test, and tests clear it again when a new world is to have its own. Most checks compare the log,
 * the record in memory and the bytes on disk.
 */
#include <chrono>
#include <filesystem>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/core/files.h"
#include "platform/core/world.h"
#include "state/player_data_controller.h"
#include "state/save_file.h"

namespace {

namespace fs = std::filesystem;

// The splash scene as far as the record is concerned: the default data and the controller.
struct Controller : ::testing::Test {
    // The process id and the test's name keep test processes running side by side out of each
    // other's folders.
    fs::path root =
        fs::temp_directory_path() / ("farm-controller-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // This and levelsOfSecondMap are read when the scene is built, so a change between two
    // launches alters the defaults of the later one.
    float startingCash = 1500.0f;
    int levelsOfSecondMap = 0;

    void SetUp() override {
        // Removes what an aborted earlier run with the same name may have left; a leftover save
        // would turn a first start into a second one.
        fs::remove_all(root);
        PlayerDataController::instance.reset();
    }
    // The static instance outlives the fixture, so it is cleared here as well, before the folder
    // goes.
    void TearDown() override {
        PlayerDataController::instance.reset();
        fs::remove_all(root);
    }

    // Puts all the application's folders under the test's root and captures the log, which the
    // tests search, instead of echoing it.
    engine::WorldSettings settings() const {
        engine::WorldSettings s;
        s.folders = engine::AppFolders::under(root.string());
        s.logEcho = false;
        s.logCapture = true;
        return s;
    }
    std::string savePath() const { return (root / "data" / "GameState.Gd").string(); }

    // The builder runs on each load of "Splash" and captures the fixture by pointer, so the
    // fixture must outlive the worlds registered here.
    void registerSplash(engine::World& world) {
        world.scenes().registerScene("Splash", [this](engine::World& w) {
            engine::Object& data = w.createObject("DefaultData");
            auto& defaults = data.addComponent<DataContainerPlayerData>();
            defaults.playerCash = startingCash;
            defaults.farmers = {{.id = 0, .unlockPrice = 0, .isLocked = false, .farmerName = "Ada"},
                                {.id = 1, .unlockPrice = 900, .isLocked = true, .farmerName = "Bo"}};
            DataContainerMap first{.id = 0,
                                   .isLocked = false,
                                   .mapName = "Valley",
                                   .unlockPrice = 0,
                                   .mapDescription = "Fields",
                                   .routes = {}};
            // Ten levels with rewards from 100 to 1000, of which just the first is unlocked.
            for (int i = 0; i < 10; ++i)
                first.routes.push_back(
                    {.id = i, .isLocked = i > 0, .reward = 100 * (i + 1), .isPlayed = false});
            DataContainerMap second{.id = 1,
                                    .isLocked = true,
                                    .mapName = "Hills",
                                    .unlockPrice = 5000,
                                    .mapDescription = "Slopes",
                                    .routes = {}};
            // Runs zero times by default, which gives the map without levels that the first-run
            // test looks at.
            for (int i = 0; i < levelsOfSecondMap; ++i)
                second.routes.push_back({.id = i, .isLocked = true, .reward = 50, .isPlayed = false});
            defaults.maps = {first, second};
            auto& controller = w.createObject("PlayerDataController").addComponent<PlayerDataController>();
            // Set after addComponent has returned, so the controller can rely on this pointer only
            // later than that call.
            controller.defaultPlayerDataObject = &defaults;
        });
    }

    // One launch of the game up to the splash; returns the live record.
    PlayerData launch() {
        // A controller still in the static instance would stay in use, so it is cleared to let the
        // new world's controller take over.
        PlayerDataController::instance.reset();
        engine::World world(settings());
        registerSplash(world);
        world.scenes().loadNow("Splash");
        // The world and its log end with this function, so the lines are copied out for logged()
        // to search. Each launch replaces the lines of the one before.
        lastLog = world.log().lines();
        // ASSERT cannot be used in a function that returns a value, so a missing controller is
        // reported here and an empty record returned instead of dereferencing null.
        EXPECT_TRUE(PlayerDataController::instance);
        return PlayerDataController::instance ? PlayerDataController::instance->playerData : PlayerData{};
    }
    bool logged(const std::string& text) const {
        for (const auto& l : lastLog)
            if (l.text.find(text) != std::string::npos)
                return true;
        return false;
    }
    std::vector<engine::LogLine> lastLog;
};

TEST_F(Controller, FirstRunBuildsTheRecordFromTheDefaultsAndSavesIt) {
    const PlayerData data = launch();
    EXPECT_TRUE(logged("First Time in Database"));
    // "Path " is logged when an existing save is read, so it must be absent on a first start.
    EXPECT_FALSE(logged("Path "));
    ASSERT_TRUE(fs::exists(savePath()));
    EXPECT_EQ(data.playerCash, 1500.0f);
    EXPECT_EQ(data.currentPlayerLevel, 1);
    ASSERT_EQ(data.farmers->size(), 2u);
    EXPECT_EQ(data.farmers->at(1).farmerName, "Bo");
    ASSERT_EQ(data.maps->size(), 2u);
    EXPECT_EQ(data.maps->at(0).routes->size(), 10u);
    EXPECT_TRUE(data.maps->at(1).routes.has_value()) << "a map without levels gets an empty list";
    EXPECT_TRUE(data.maps->at(1).routes->empty());
    for (const Map& m : *data.maps)
        EXPECT_EQ(m.levelCompleted, 0);

    // Reads the file independently of the controller and compares the whole record, so a field
    // lost in writing would show.
    const auto onDisk = save::ReadPlayerData(*engine::readFileBytes(savePath()));
    ASSERT_TRUE(onDisk) << onDisk.error;
    EXPECT_EQ(*onDisk.playerData, data);
}

TEST_F(Controller, SecondStartReadsTheFileAndIgnoresChangedDefaults) {
    launch();
    // Both defaults change after the save exists. Cash still at 1500 and an empty second map show
    // that the file wins over them.
    startingCash = 99.0f;
    levelsOfSecondMap = 4;
    const PlayerData data = launch();
    EXPECT_TRUE(logged("Path " + savePath()));
    EXPECT_FALSE(logged("First Time in Database"));
    EXPECT_EQ(data.playerCash, 1500.0f);
    EXPECT_TRUE(data.maps->at(1).routes->empty());
}

TEST_F(Controller, ASecondControllerLeavesTheFirstInUse) {
    engine::World world(settings());
    registerSplash(world);
    world.scenes().loadNow("Splash");
    PlayerDataController* first = PlayerDataController::instance.get();
    ASSERT_NE(first, nullptr);
    first->playerData.playerCash = 7.0f; // unsaved change in the live record
    // Loading the scene again builds a second controller. The steps give the asynchronous load
    // time to finish.
    world.scenes().loadAsync("Splash");
    for (int i = 0; i < 10; ++i)
        world.step(0.02f);
    EXPECT_EQ(PlayerDataController::instance.get(), first);
    EXPECT_EQ(first->playerData.playerCash, 7.0f) << "the live record was not reloaded";
    // One controller left means that the second did not survive beside the first.
    EXPECT_EQ(world.findObjectsOfType<PlayerDataController>().size(), 1u);
}

TEST_F(Controller, DamagedFileIsKeptAsideAndTheGameStartsAfresh) {
    // Produces a valid save from which the damaged variants are derived.
    launch();
    const auto good = *engine::readFileBytes(savePath());
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    // Changes the last letter of the first "PlayerFarmer" to give "PlayerFarmeX". The text keeps
    // its length, so the stream stays well formed around it and the class name alone is wrong.
    std::vector<std::uint8_t> wrongClass = good;
    const std::string needle = "PlayerFarmer";
    auto at = std::search(wrongClass.begin(), wrongClass.end(), needle.begin(), needle.end());
    ASSERT_NE(at, wrongClass.end());
    *(at + needle.size() - 1) = 'X';
    std::vector<std::uint8_t> hugeLength = good;
    // After the 17-byte header: the library record (byte 17), its id (18 to 21), then the
    // length of its name (from 22), made enormous.
    ASSERT_EQ(hugeLength[17], 12);
    // Four FF bytes and a final 07 decode, seven bits at a time, to 0x7FFFFFFF: a name of
    // 2147483647 bytes, far more than the file holds.
    for (int i = 22; i < 26; ++i)
        hugeLength[static_cast<std::size_t>(i)] = 0xFF;
    hugeLength[26] = 0x07;
    const Case cases[] = {
        {"truncated",
         std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
        {"wrong class", wrongClass},
        {"huge length", hugeLength},
        {"empty", {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Copies set aside in earlier rounds stay in the folder, so the suffix counts up: the
        // third case expects ".damaged-3".
        ++n;
        // Overwrites the fresh save that the previous round's launch left behind.
        ASSERT_TRUE(engine::writeFileAtomically(savePath(), c.bytes));
        const PlayerData data = launch();
        EXPECT_TRUE(logged("Save file " + savePath() + " cannot be read")) << c.name;
        EXPECT_TRUE(logged("First Time in Database")) << c.name;
        EXPECT_EQ(data.playerCash, 1500.0f) << c.name;
        const std::string aside = savePath() + ".damaged-" + std::to_string(n);
        ASSERT_TRUE(fs::exists(aside)) << c.name << ": the damaged bytes are kept";
        EXPECT_EQ(*engine::readFileBytes(aside), c.bytes) << c.name;
        EXPECT_TRUE(save::ReadPlayerData(*engine::readFileBytes(savePath())))
            << c.name << ": a fresh save exists";
    }
}

// When a damaged save cannot be kept aside, the run plays from the default data and no save of
// that run replaces the damaged bytes (they may still be recovered).
TEST_F(Controller, ADamagedSaveThatCannotBeMovedAsideIsNeverSavedOver) {
    launch();
    // Four bytes are fewer than the 17 of the header, so this cannot be read as a record.
    const std::vector<std::uint8_t> damaged = {0, 1, 2, 3};
    ASSERT_TRUE(engine::writeFileAtomically(savePath(), damaged));
    // Set before the scene loads, because moving the damaged file aside is attempted during
    // loading.
    engine::testhooks::failNextMoveAside(true);
    engine::World world(settings());
    registerSplash(world);
    PlayerDataController::instance.reset();
    world.scenes().loadNow("Splash");
    EXPECT_TRUE(world.log().contains("cannot be moved aside"));
    EXPECT_EQ(PlayerDataController::instance->playerData.playerCash, 1500.0f) << "the default data";
    PlayerDataController::instance->Save(); // as farmer selection does when it opens
    EXPECT_TRUE(world.log().contains("Progress not saved to " + savePath()));
    // The bytes must be unchanged after both the load and the explicit Save.
    EXPECT_EQ(*engine::readFileBytes(savePath()), damaged);
    PlayerDataController::instance.reset();
}

TEST_F(Controller, AFailureBeforeTheRenameLeavesThePreviousFileIntact) {
    launch();
    const auto before = *engine::readFileBytes(savePath());
    engine::World world(settings());
    registerSplash(world);
    world.scenes().loadNow("Splash");
    PlayerDataController::instance->playerData.playerCash = 1.0f;
    // Armed after the scene has loaded, so that it is the Save below which fails.
    engine::testhooks::failNextAtomicRename(true);
    PlayerDataController::instance->Save();
    EXPECT_TRUE(world.log().contains("Progress not saved to " + savePath()));
    EXPECT_EQ(*engine::readFileBytes(savePath()), before);
    // The next start reads the previous record.
    PlayerDataController::instance.reset();
    // 1500 and not 1 shows that the changed cash did not reach the file.
    EXPECT_EQ(launch().playerCash, 1500.0f);
}

// One size limit for writing and reading: what is saved is read back on the next start, however
// large (a record past the old reading limit of 4 MiB), and a record past the limit is not written
// at all, so the previous file stays and says what it said.
TEST_F(Controller, WhatIsSavedReadsBackAndARecordPastTheLimitIsNotWritten) {
    launch();
    engine::World world(settings());
    registerSplash(world);
    world.scenes().loadNow("Splash");
    // A reference into the live controller's record, so it must not be used once the instance is
    // reset further down.
    PlayerData& live = PlayerDataController::instance->playerData;
    // 6000 maps of 40 levels each add 240,000 levels, enough to take the file past 4 MiB
    // (4,194,304 bytes).
    for (int m = 0; m < 6000; ++m) {
        Map map;
        map.id = m;
        map.mapName = "Region " + std::to_string(m);
        map.routes = std::vector<Level>(40);
        live.maps->push_back(std::move(map));
    }
    PlayerDataController::instance->Save();
    ASSERT_FALSE(world.log().contains("Progress not saved"));
    const auto large = *engine::readFileBytes(savePath());
    EXPECT_GT(large.size(), std::size_t{4} << 20);

    // The name alone is as long as the whole file may be, so with anything else around it the
    // record exceeds the limit.
    live.playerName = std::string(save::kMaxSaveFileBytes, 'a');
    PlayerDataController::instance->Save();
    EXPECT_TRUE(world.log().contains("Progress not saved to " + savePath() +
                                     ": the record needs more than the 64 MiB a save file may hold"));
    EXPECT_EQ(*engine::readFileBytes(savePath()), large);

    PlayerDataController::instance.reset();
    const PlayerData again = launch();
    EXPECT_FALSE(logged("cannot be read"));
    ASSERT_TRUE(again.maps.has_value());
    // The 6000 added maps plus the two from the splash defaults.
    EXPECT_EQ(again.maps->size(), 6002u);
    // The name was set after the last successful save, so it must be missing from what is read
    // back.
    EXPECT_FALSE(again.playerName.has_value());
}

// A save file kept elsewhere through a symbolic link (absolute, relative, not made yet, damaged)
// stays linked: the game reads through the link and replaces (or keeps aside) the link's target.
TEST_F(Controller, ASaveBehindASymbolicLinkStaysLinked) {
    struct Case {
        const char* name;
        bool relative;
        bool targetExists;
    };
    const Case cases[] = {{"absolute", false, true},
                          {"relative", true, true},
                          {"target not made yet", false, false},
                          {"damaged target", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole test, so each case clears the folder itself.
        fs::remove_all(root);
        fs::create_directories(root / "data");
        fs::create_directories(root / "elsewhere");
        const fs::path target = root / "elsewhere" / "GameState.Gd";
        // Compares the text through string_view; comparing the pointers would test addresses.
        const bool damaged = std::string_view(c.name) == "damaged target";
        if (c.targetExists) {
            launch(); // writes data/GameState.Gd
            fs::rename(savePath(), target);
        }
        if (damaged) {
            ASSERT_TRUE(engine::writeFileAtomically(target, std::string_view("damaged")));
        }
        // A relative link is resolved from the folder that holds it, here data, hence the leading
        // "..". Where the target does not exist yet the link dangles, which the file system
        // allows.
        fs::create_symlink(c.relative ? fs::path("../elsewhere/GameState.Gd") : target, savePath());

        engine::World world(settings());
        registerSplash(world);
        PlayerDataController::instance.reset();
        world.scenes().loadNow("Splash");
        // Holds for all four cases: a link whose target is not there yet counts as a first start,
        // not as a damaged file.
        EXPECT_EQ(world.log().contains("cannot be read"), damaged);
        if (damaged) { // kept aside beside its target, the link left alone
            EXPECT_EQ(engine::readFileText(target.string() + ".damaged-1").value_or(""), "damaged");
        }
        PlayerDataController::instance->playerData.playerCash = 4321.0f;
        PlayerDataController::instance->Save();
        EXPECT_FALSE(world.log().contains("Progress not saved"));

        EXPECT_TRUE(fs::is_symlink(savePath()));
        // Reads the target by its own path, so the new cash value must have landed there and not
        // in a file that replaced the link.
        const auto onDisk = save::ReadPlayerData(*engine::readFileBytes(target));
        ASSERT_TRUE(onDisk) << onDisk.error;
        EXPECT_EQ(onDisk.playerData->playerCash, 4321.0f);
        PlayerDataController::instance.reset();
    }
}

// A save killed mid-write leaves ".GameState.Gd.tmp-XXXXXX" behind. The next start removes
// those a minute old, and keeps a younger one, which may be another running game's save.
TEST_F(Controller, StartRemovesTheTemporaryFilesOfKilledSaves) {
    launch();
    const fs::path data = root / "data";
    // Two minutes is past the one-minute limit, with room to spare for a slow run.
    const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(2);
    // Names are removed when they have the leading dot, this save's file name and six characters
    // after "tmp-". "abc" is too short, the next two lack the dot or belong to another file, and
    // "young1" fits the pattern, so its age alone keeps it.
    const struct {
        const char* name;
        bool removed;
    } files[] = {
        {".GameState.Gd.tmp-a1B2c3", true},      {".GameState.Gd.tmp-zzzzzz", true},
        {".GameState.Gd.tmp-abc", false},        {"GameState.Gd.tmp-a1B2c3", false},
        {".preferences.json.tmp-a1B2c3", false}, {".GameState.Gd.tmp-young1", false},
    };
    for (const auto& f : files) {
        ASSERT_TRUE(engine::writeFileAtomically(data / f.name, std::string_view("partial")));
        // Writing gives a file the current time, so the others are dated back by hand.
        if (std::string_view(f.name) != ".GameState.Gd.tmp-young1")
            fs::last_write_time(data / f.name, old);
    }
    // "folder" also has six letters and the directory is dated back too, so its being a directory
    // is the one thing that spares it.
    fs::create_directory(data / ".GameState.Gd.tmp-folder");
    fs::last_write_time(data / ".GameState.Gd.tmp-folder", old);
    launch();
    for (const auto& f : files)
        EXPECT_EQ(fs::exists(data / f.name), !f.removed) << f.name;
    EXPECT_TRUE(fs::is_directory(data / ".GameState.Gd.tmp-folder")) << "only regular files are removed";
}

} // namespace
