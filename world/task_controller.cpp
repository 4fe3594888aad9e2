/*
 * Decides when a set of task zones is done and what follows. A finished zone calls RemoveTask()
 * and then CheckRemainingCrops(int), which compares the zones left with needTaskAttempts; once few
 * enough remain, RemainingCropStruct() either raises `waypoint` or shows the message and reports
 * the win. Separately, fixedUpdate() keeps asking for the spawner's tool set until it has one.
 */
#include "world/task_controller.h"

#include <algorithm>

#include "level/hud_menu_manager.h"
#include "level/player_spanwer.h"
#include "platform/audio/audio_source.h"
#include "platform/core/world.h"
#include "world/parts/task_objects.h"
#include "world/parts/third_person_control.h"
#include "world/world_hud.h"

void TaskController::awake() {
    Hud();
}

HudMenuManager* TaskController::Hud() {
    // An empty reference is looked up again on each call, so a HUD created after this object is
    // still found. The result can be null, and callers that use it have to check.
    if (!hudMenu)
        hudMenu = HudMenuManager::instance;
    return hudMenu.get();
}

void TaskController::fixedUpdate() {
    if (currentPlayer)
        return;
    HudMenuManager* hud = Hud();
    PlayerSpanwer* spawner = hud != nullptr ? hud->playerSpanwer.get() : nullptr;
    // Vehicle and drone levels never get a tool set; one lookup waits at a time.
    if (spawner != nullptr && spawner->currentPlayer && !isInvoking<&TaskController::AssignCurrentPlayer>())
        invoke<&TaskController::AssignCurrentPlayer>(0.5f);
}

void TaskController::AssignCurrentPlayer() {
    HudMenuManager* hud = Hud();
    PlayerSpanwer* spawner = hud != nullptr ? hud->playerSpanwer.get() : nullptr;
    // The spawner's tool set may still be empty here; currentPlayer then stays empty and
    // fixedUpdate() schedules another lookup.
    if (spawner != nullptr)
        currentPlayer = spawner->taskObjects;
}

void TaskController::CheckRemainingCrops() {
    world().log().info("None CheckRemainingCrops");
    CheckRemainingCrops(0);
}

void TaskController::CheckRemainingCrops(int gameOverTime) {
    // With five zones and needTaskAttempts 2, the third removal leaves 2 and completes the set.
    // The cast keeps the comparison signed; otherwise a negative needTaskAttempts would become a
    // huge unsigned number and count as done.
    if (needTaskAttempts >= static_cast<int>(Task.size()))
        RemainingCropStruct(static_cast<float>(gameOverTime));
}

void TaskController::RemainingCropStruct(float gameOverTime) {
    // The level goes on in this case, so the event replaces the message and the win.
    if (needGameOver == NeedGameOver::No) {
        waypoint.raise();
        return;
    }
    Hud();
    worldhud::ShowInfo(completeInfoText);
    invoke<&TaskController::DisableInfo>(2.0f);
    worldhud::Win(gameOverTime);
}

// Goes straight to the win: neither the open zones nor needGameOver is looked at.
void TaskController::GameOverTaskController() {
    Hud();
    worldhud::ShowInfo(completeInfoText);
    invoke<&TaskController::DisableInfo>(2.0f);
    worldhud::Win(4.0f);
}

void TaskController::disableObjects() {
    if (TaskObjects* tools = currentPlayer.get()) {
        worldhud::SetShown(tools->seedBucket, false);
        worldhud::SetShown(tools->wateringCan, false);
    }
}

void TaskController::DisableInfo() {
    worldhud::HideInfo();
}

void TaskController::DisableActionButton() {
    if (ThirdPersonControl* controls = worldhud::Controls())
        worldhud::SetShown(controls->actionButton, false);
}

void TaskController::PlaySoundEffect() {
    HudMenuManager* hud = Hud();
    engine::AudioSource* source = hud != nullptr ? hud->getComponent<engine::AudioSource>() : nullptr;
    if (source == nullptr || !soundEffect) {
        world().log().error("TaskController on \"" + object().path() +
                            "\": no sound effect, or no audio source on the HUD to play it");
        return;
    }
    source->playOneShot(soundEffect);
}

void TaskController::StopSoundEffect() {
    HudMenuManager* hud = Hud();
    // This is the HUD's own source, the one PlaySoundEffect() plays through, not one that belongs
    // to this set.
    if (engine::AudioSource* source = hud != nullptr ? hud->getComponent<engine::AudioSource>() : nullptr)
        source->stop();
}

void TaskController::RemoveTask(const engine::Object& zone) {
    // Zones are matched by object identity. One that is not in the list changes nothing, so a
    // second call for the same zone has no effect.
    const auto it = std::find_if(Task.begin(), Task.end(),
                                 [&](const engine::Ref<engine::Object>& t) { return t.get() == &zone; });
    if (it != Task.end())
        Task.erase(it);
}

TaskObjects* TaskController::CurrentPlayer() const {
    return currentPlayer.get();
}
