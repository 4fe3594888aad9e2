// The level's script commands: steering the spawned player by its own inputs, distances, and
// the level's members for expect-field.
#include <sstream>

#include <gtest/gtest.h>

#include "level/level_script_commands.h"
#include "level_fixture.h"
#include "platform/kits/character/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/script/script_runner.h"

using namespace leveltest;
using engine::Vec3;

namespace {

// `at` is the box's centre and `size` its full extent: 2 high at y 1 stands on the ground from y 0
// to 2. The collider stays solid, unlike the goal's.
void wall(World& w, Object& root, const std::string& name, Vec3 at, Vec3 size) {
    Object& o = w.createObject(name, &root);
    o.transform().setPosition(at);
    o.addComponent<engine::BoxCollider>().setSize(size);
}

/// A goal volume at `at`.
void goal(World& w, Object& root, Vec3 at) {
    // The name is fixed because the scripts address it as "Level (1)/Goal".
    Object& o = w.createObject("Goal", &root);
    o.transform().setPosition(at);
    auto& volume = o.addComponent<engine::BoxCollider>();
    // A trigger can be entered; a solid box would stop the player at its face.
    volume.setIsTrigger(true);
    volume.setSize({2.0f, 2.0f, 2.0f});
}

// Tests set `levels`, call play() and then run script text through script(), which reads the
// outcome from the runner and leaves the messages in `err`. The runner holds pointers to both
// streams, so they are declared before it and destroyed after it.
class LevelScripts : public LevelTest {
protected:
    std::ostringstream out;
    std::ostringstream err;
    std::unique_ptr<engine::ScriptRunner> runner;

    /// newWorld, with the runner of the old world gone first.
    void relaunch() {
        // The runner was built on the old world and must not outlive it. Leaving it empty also
        // makes the next script() build one on the new world.
        runner.reset();
        newWorld();
    }
    // Replaces the runner and empties both streams, so that a check on `err` sees only messages
    // from the scripts that follow.
    void makeRunner() {
        out.str("");
        err.str("");
        runner = std::make_unique<engine::ScriptRunner>(
            world(), engine::ScriptRunnerSettings{.frameSeconds = 1.0f / 60.0f, .out = &out, .err = &err});
        // The commands are added per runner, so each new one needs them before it runs any text.
        addLevelScriptCommands(*runner);
    }
    engine::ScriptOutcome script(const std::string& text) {
        // Built on first use for the current world. Later calls share the runner and its streams,
        // so messages pile up until makeRunner() is called again.
        if (!runner)
            makeRunner();
        return runner->runText(text, "test.farm");
    }
};

} // namespace

TEST_F(LevelScripts, TheFarmerIsSteeredRoundAWallToTheGoal) {
    // Spawn and goal both lie on x 0, which the wall crosses. Its near end is 5 to the east, its
    // far end 11 to the west.
    levels = {LevelSpec{.spawn = {0.0f, 0.0f, -10.0f}, .extra = [](Object& root) {
                            World& w = root.world();
                            wall(w, root, "Wall", {-3.0f, 1.0f, 0.0f}, {16.0f, 2.0f, 0.5f}); // x -11..5
                            goal(w, root, {0.0f, 1.0f, 8.0f});
                        }}};
    play();
    press(kObjective + "/Play");
    // From z -10 to z 8 is 18, or 18.03 with the goal's height of 1 counted, so both fit 17 to 19.
    // The same measurement after steering has to fall to 1.8 or less.
    const engine::ScriptOutcome outcome = script("expect-distance @player \"Level (1)/Goal\" 17 19\n"
                                                 "steer-to \"Level (1)/Goal\" 30\n"
                                                 "expect-distance @player \"Level (1)/Goal\" 0 1.8\n"
                                                 "expect-field PlayerSpanwer.currentPlayer.name Farmer1\n");
    EXPECT_EQ(outcome.status, engine::kScriptPassed) << err.str();
    EXPECT_TRUE(spawner().thirdPersonController->playerInput()) << "the controls are the player's again";
    const Vec3 at = spawner().currentPlayer->transform().position();
    EXPECT_LT(at.y, 0.2f) << "walked, not flown";
}

TEST_F(LevelScripts, EachKindIsSteeredByItsOwnInputs) {
    struct Case {
        const char* what;
        LevelType type;
        VehicleType vehicle;
        bool wall;
    };
    const Case cases[] = {
        {"tractor round a wall", LevelType::Vehicle, VehicleType::Tractor, true},
        {"harvester", LevelType::Vehicle, VehicleType::Harvestor, false},
        {"drone", LevelType::Vehicle, VehicleType::Drone, false},
    };
    for (const Case& c : cases) {
        // A plain newWorld() won't do here, because the runner of the previous case still exists.
        relaunch();
        // Copied into the lambda, which is called later, when the level template is built.
        const bool withWall = c.wall;
        levels = {
            LevelSpec{.levelType = c.type,
                      .vehicleType = c.vehicle,
                      .spawn = {0.0f, 0.0f, -15.0f},
                      .extra = [withWall](Object& root) {
                          World& w = root.world();
                          // The wall again crosses the straight line at x 0, with its nearer end
                          // at x 6. Only the tractor case has to find a way round it.
                          if (withWall)
                              wall(w, root, "Wall", {-6.0f, 1.0f, 0.0f}, {24.0f, 2.0f, 0.5f}); // x -18..6
                          goal(w, root, {0.0f, 1.0f, 15.0f});
                      }}};
        play();
        press(kObjective + "/Play");
        makeRunner();
        const engine::ScriptOutcome outcome = script("steer-to \"Level (1)/Goal\" 60\n");
        EXPECT_EQ(outcome.status, engine::kScriptPassed) << c.what << ": " << err.str();
        // Measured to the goal's centre, 1 above the ground. A player whose origin is at y 0 may
        // therefore be about 2.29 away on the ground, as 2.29² + 1² is about 2.5².
        EXPECT_LT(glm::length(spawner().currentPlayer->transform().position() - Vec3{0.0f, 1.0f, 15.0f}),
                  2.5f)
            << c.what;
    }
}

TEST_F(LevelScripts, SteeringFailsWithWhereItStuck) {
    levels = {LevelSpec{.spawn = {0.0f, 0.0f, -10.0f},
                        .extra =
                            [](Object& root) {
                                World& w = root.world();
                                // A closed pen around the goal.
                                wall(w, root, "North", {0.0f, 1.0f, 11.0f}, {6.0f, 2.0f, 0.5f});
                                wall(w, root, "South", {0.0f, 1.0f, 5.0f}, {6.0f, 2.0f, 0.5f});
                                // The side walls run from z 4.75 to 11.25, level with the outer
                                // faces of the north and south walls, so no corner is left open.
                                wall(w, root, "East", {3.0f, 1.0f, 8.0f}, {0.5f, 2.0f, 6.5f});
                                wall(w, root, "West", {-3.0f, 1.0f, 8.0f}, {0.5f, 2.0f, 6.5f});
                                goal(w, root, {0.0f, 1.0f, 8.0f});
                            }},
              LevelSpec{.cinematics = Cinematics::Yes}};
    play();
    press(kObjective + "/Play");
    engine::ScriptOutcome outcome = script("steer-to \"Level (1)/Goal\" 20\n");
    // Failed, not refused: the line is well formed and the goal exists, but the player can't reach
    // it.
    EXPECT_EQ(outcome.status, engine::kScriptFailed);
    // The text is matched only up to the bracket, because the place where the farmer got stuck
    // isn't fixed.
    EXPECT_NE(err.str().find("the farmer \"Farmer1\" is at ("), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("from \"Level (1)/Goal\""), std::string::npos) << err.str();

    struct Case {
        const char* line;
        const char* says;
    };
    const Case cases[] = {
        {"steer-to \"Level (1)/Nowhere\" 5", "Nowhere"},
        {"steer-to @player/Hat 5", "has no child \"Hat\""},
    };
    // The scene stays the same; only the runner and its messages are renewed for each line.
    for (const Case& c : cases) {
        makeRunner();
        EXPECT_EQ(script(c.line).status, engine::kScriptFailed) << c.line;
        EXPECT_NE(err.str().find(c.says), std::string::npos) << c.line << ": " << err.str();
    }

    makeRunner();
    // Stops time without opening the pause menu. It isn't set back, as the relaunch below replaces
    // this world.
    world().time().setTimeScale(0.0f);
    EXPECT_EQ(script("steer-to \"Level (1)/Goal\" 5").status, engine::kScriptFailed);
    EXPECT_NE(err.str().find("the game is paused"), std::string::npos) << err.str();

    // Before the cut scene's play there is no player to steer.
    relaunch();
    // Position 1 is the second template, the one with a cut scene. Nobody presses Play, so no
    // player has been spawned when the script runs.
    play(1);
    makeRunner();
    EXPECT_EQ(script("steer-to Ground 5").status, engine::kScriptFailed);
    EXPECT_NE(err.str().find("there is no spawned player (@player)"), std::string::npos) << err.str();
}

TEST_F(LevelScripts, BadLinesAreRefusedBeforeTheRun) {
    play();
    // In turn: a missing number, a negative one, a word for a number, a range whose lower bound 3
    // exceeds its upper bound 1, a range with one bound, and an unknown class. The result is
    // kScriptError, where a line that runs and isn't met gives kScriptFailed.
    for (const char* line :
         {"steer-to Goal", "steer-to Goal -1", "steer-to Goal soon", "expect-distance a b 3 1",
          "expect-distance a b 1", "expect-field Nobody.member 1"}) {
        makeRunner();
        EXPECT_EQ(script(line).status, engine::kScriptError) << line;
    }
}

TEST_F(LevelScripts, ExpectFieldReadsTheLevelsMembers) {
    levels = {LevelSpec{.levelType = LevelType::Vehicle, .vehicleType = VehicleType::Harvestor}};
    play();
    press(kObjective + "/Play");
    // The expected values also fix how members are written: enums by their enumerator, objects by
    // name or path, an unset reference as none and an empty list as []. Values with spaces need
    // quotes.
    const char* passing[] = {
        "expect-field HudMenuManager.gameplayMenu.harvesterState CutterOff",
        "expect-field GameplayMenuManager.harvesterState CutterOff",
        "expect-field HudMenuManager.mainMenuName Menu",
        "expect-field PlayerSpanwer.isPlayerSpawn true",
        "expect-field PlayerSpanwer.currentPlayer Harvester",
        "expect-field PlayerSpanwer.currentCamera VehicleRig",
        "expect-field PlayerSpanwer.droneObjects none",
        "expect-field PlayerSpanwer.cropFieldController.cutterLive false",
        "expect-field PlayerSpanwer.harvesterAudioSource.allAudioSource \"Harvester/All Audio Sources\"",
        "expect-field PlayerSpanwer.vehicleController.engineRunning true",
        "expect-field LevelManager.levelType Vehicle",
        "expect-field LevelManager.vehicleType Harvestor",
        "expect-field LevelManager.cinematics No",
        "expect-field GameOverMenuManager.rateScreenCounter 1",
        "expect-field HudMenuManager.gameplayMenu.progressBar.value 0",
        "expect-field HudMenuManager.gameplayMenu.infoPopup.activeSelf false",
        "expect-field HudMenuManager.currentlyActiveLevel \"Level (1)\"",
        "expect-field DialogueSystem.dialogueList []",
        "expect-field GameConstants.currentlySelectedLevel 0",
    };
    for (const char* line : passing) {
        makeRunner();
        EXPECT_EQ(script(line).status, engine::kScriptPassed) << line << ": " << err.str();
    }
    struct Case {
        const char* line;
        const char* saw;
    };
    // One line for each way to fail: a wrong value, an unknown member, a path going on past a
    // bool, a path going on past an unset reference, and a class with no object in the scene.
    // TaskObjects comes with the farmer, so a harvester level has none.
    const Case failing[] = {
        {"expect-field PlayerSpanwer.currentPlayer Tractor", "saw \"Harvester\""},
        {"expect-field HudMenuManager.nothing 1", "HudMenuManager has no member \"nothing\""},
        {"expect-field PlayerSpanwer.isPlayerSpawn.more 1", "which has no members"},
        {"expect-field PlayerSpanwer.droneObjects.count 5", "which has no members"},
        {"expect-field TaskObjects.seedBucket none", "there is no TaskObjects in the scene"},
    };
    for (const Case& c : failing) {
        makeRunner();
        // An unknown member of a known class fails during the run, whereas the unknown class in
        // the test above is refused beforehand.
        EXPECT_EQ(script(c.line).status, engine::kScriptFailed) << c.line;
        EXPECT_NE(err.str().find(c.saw), std::string::npos) << c.line << ": " << err.str();
    }
}
