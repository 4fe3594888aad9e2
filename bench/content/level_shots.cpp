// Pictures of the game as a player sees it, for looking at the look: the start menu, the farmer
// selection, and every level of every map a second after its objective is dismissed, each
// written as a PNG. Needs a display (xvfb-run on a machine without one):
//   xvfb-run -a -s "-screen 0 2560x1440x24" build/ci/bench/content/level_shots OUT [W H] [QUALITY]
// LEVEL_SHOTS_MAP=m (from 0) and LEVEL_SHOTS_LEVEL=l (from 1) take that map's or level's only.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/content/level_entry.h"
#include "content/game/default_data.h"
#include "content/game/game_content.h"
#include "menus/main_menu_manager.h"
#include "platform/ui/button.h"
#include "platform/visual/mesh.h"
#include "platform/visual/mesh_renderer.h"
#include "platform/visual/quality_settings.h"
#include "platform/window/game_window.h"
#include "platform/window/screenshot.h"

// Takes all pictures from one world and one window: it opens the window, runs the launch scene
// through to the menu, photographs the menus, then enters the wanted levels in turn. Returns 2 for
// a missing folder argument or a refused quality, 1 when no window opens or at least one level or
// picture failed, and 0 otherwise.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: level_shots OUT_FOLDER [WIDTH HEIGHT] [QUALITY]\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    // The size counts only when both numbers are given: "OUT 1920" alone has argc 3 and keeps 1280
    // x 720. A quality can therefore only follow a full size.
    const int width = argc >= 4 ? std::atoi(argv[2]) : 1280;
    const int height = argc >= 4 ? std::atoi(argv[3]) : 720;
    const int quality = argc >= 5 ? std::atoi(argv[4]) : engine::QualitySettings::kDefaultLevel;
    std::filesystem::create_directories(out);
    engine::WorldSettings settings = levelentry::quiet();
    auto world = levelentry::gameWorld(settings);
    if (!world->service<engine::QualitySettings>().setLevel(quality))
        return 2;
    engine::WindowOptions options;
    options.window.width = width;
    options.window.height = height;
    options.window.vsync = false;
    options.window.highDpi = false;
    options.sound = false;
    // With a fixed step the frame counts below are lengths of game time: 30 frames are half a
    // second and 60 are one, however long drawing takes.
    options.fixedFrameSeconds = 1.0f / 60.0f;
    std::string error;
    auto game = engine::GameWindow::open(*world, options, error);
    if (game == nullptr) {
        std::fprintf(stderr, "no window: %s\n", error.c_str());
        return 1;
    }
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    // Being set is enough, whatever the value. It lists the triangles of each model found here,
    // and of the biggest meshes after each level's picture.
    if (std::getenv("LEVEL_SHOTS_MESHES") != nullptr)
        for (const std::string& name : models::modelNames())
            if (const engine::Model* m = world->service<models::ModelLibrary>().find(name))
                std::printf("model %-16s %6zu triangles\n", name.c_str(), m->triangleCount());
    int failed = 0;
    // A picture that can't be written is counted and the run goes on, so one failure doesn't cost
    // the rest. The size becomes part of the name, as in menu-start-1280x720.png, so runs at
    // different sizes can share a folder.
    const auto shot = [&](const std::string& name) {
        const std::string path = (out / (name + "-" + size + ".png")).string();
        if (!world->service<engine::Screenshot>().writePng(path)) {
            std::fprintf(stderr, "could not write %s\n", path.c_str());
            ++failed;
            return;
        }
        std::printf("%s  draw calls %d\n", path.c_str(), game->renderer().stats().drawCalls);
    };

    // The splash moves on to the menu by itself while frames run. The wait ends once the menu
    // scene is active, and after 600 frames (10 seconds) at the latest.
    world->scenes().loadNow(kLaunchScene);
    for (int i = 0; i < 600 && world->scenes().activeSceneName() != kMenuScene; ++i)
        game->frame();
    // The record's quality is applied as the splash starts; the one asked for goes over it.
    world->service<engine::QualitySettings>().setLevel(quality);
    for (int i = 0; i < 30; ++i)
        game->frame();
    // The first launch asks for consent over everything.
    if (engine::Object* agree = world->find("ConsentForm/Window/Agree"))
        if (auto* button = agree->getComponent<engine::Button>())
            button->press();
    // Half a second for the consent form to go away before the first picture.
    for (int i = 0; i < 30; ++i)
        game->frame();
    shot("menu-start");
    if (MainMenuManager* nav = world->findObjectOfType<MainMenuManager>()) {
        nav->ShowMenu(MenuNames::FARMER_SELECTION_MENU);
        for (int i = 0; i < 30; ++i)
            game->frame();
        shot("menu-farmers");
        nav->ShowMenu(MenuNames::MAP_SELECTION);
        for (int i = 0; i < 30; ++i)
            game->frame();
        shot("menu-maps");
        nav->ShowMenu(MenuNames::LEVEL_SELECTION);
        for (int i = 0; i < 90; ++i)
            game->frame();
        shot("menu-levels");
    }

    // enterLevel indexes this same list of scene names with the map number, so the loop must stay
    // below its size.
    const int maps = static_cast<int>(content::levelSceneNames().size());
    const char* only = std::getenv("LEVEL_SHOTS_MAP");
    for (int map = 0; map < maps; ++map) {
        // The filter counts from 0 but file names count from 1: LEVEL_SHOTS_MAP=2 gives the files
        // level-3-*.
        if (only != nullptr && std::atoi(only) != map)
            continue;
        for (int level = 0; level < content::kLevelsPerMap; ++level) {
            // This one counts from 1, as the file names do: LEVEL_SHOTS_LEVEL=2 takes index 1.
            if (const char* one = std::getenv("LEVEL_SHOTS_LEVEL");
                one != nullptr && std::atoi(one) != level + 1)
                continue;
            // False when the scene doesn't load, or when there is no HUD, objective menu or
            // current player.
            if (!levelentry::enterLevel(*world, map, level)) {
                std::fprintf(stderr, "map %d level %d did not start\n", map + 1, level + 1);
                ++failed;
                continue;
            }
            for (int i = 0; i < 60; ++i)
                game->frame();
            shot("level-" + std::to_string(map + 1) + "-" + std::to_string(level + 1));
            if (std::getenv("LEVEL_SHOTS_MESHES") != nullptr) {
                // The biggest meshes drawn, by their triangles.
                std::vector<std::pair<std::size_t, std::string>> meshes;
                std::size_t total = 0;
                // Only meshes on active objects with an enabled renderer count. A mesh shared by
                // several renderers is counted once for each.
                for (engine::MeshRenderer* r : world->findObjectsOfType<engine::MeshRenderer>())
                    if (r->mesh() != nullptr && r->object().activeInHierarchy() && r->enabled()) {
                        meshes.emplace_back(r->mesh()->triangleCount(), r->object().path());
                        total += r->mesh()->triangleCount();
                    }
                // Sorting through reverse iterators puts the largest first. Pairs compare by
                // triangles and then by path.
                std::sort(meshes.rbegin(), meshes.rend());
                std::printf("  %zu triangles in %zu meshes\n", total, meshes.size());
                for (std::size_t i = 0; i < std::min<std::size_t>(12, meshes.size()); ++i)
                    std::printf("  %8zu  %s\n", meshes[i].first, meshes[i].second.c_str());
            }
        }
    }
    std::filesystem::remove_all(levelentry::root());
    return failed == 0 ? 0 : 1;
}
