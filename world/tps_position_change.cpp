/*
 * Plays a timed sequence when the farmer walks into the trigger. onTriggerEnter() raises its
 * event, hides the on-foot controls, starts the dimmer and moves the farmer to newPostion, with a
 * look-at target and a popup if asked for. Two timers carry on from there: InvokeDelayEvent()
 * raises the second event, and resetPlayer() later moves the player to lastPostion and gives the
 * controls back.
 */
#include "world/tps_position_change.h"

#include "level/gameplay_menu_manager.h"
#include "level/hud_menu_manager.h"
#include "level/player_spanwer.h"
#include "platform/audio/audio_source.h"
#include "platform/core/world.h"
#include "platform/kits/character/look_at_target.h"
#include "platform/physics/collider.h"
#include "platform/visual/animator.h"
#include "world/world_hud.h"

HudMenuManager* TPSPositionChange::Hud() {
    if (!hudMenu)
        hudMenu = HudMenuManager::instance;
    return hudMenu.get();
}

void TPSPositionChange::onTriggerEnter(engine::Collider& other) {
    engine::Object& body = worldhud::BodyOf(other);
    if (PlayerBody::KindOf(body) != PlayerKind::Farmer)
        return;
    HudMenuManager* hud = Hud();
    onTriggerEnterEvent.raise();
    // The HUD parts are optional: a missing one skips its own step, and the farmer is still moved.
    GameplayMenuManager* gameplay = hud != nullptr ? hud->gameplayMenu.get() : nullptr;
    if (hud != nullptr)
        hud->ShowThirdPersonControl(false);
    if (engine::Object* dimmer = gameplay != nullptr ? gameplay->dimmer.get() : nullptr) {
        dimmer->setActive(true);
        if (auto* blink = dimmer->getComponent<engine::Animator>())
            blink->setTrigger("Blink");
    }
    // Without a destination the farmer stays in place, but the rest of the sequence, timers
    // included, still runs.
    if (engine::Object* to = newPostion.get())
        body.transform().setPositionAndRotation(to->transform().position(), to->transform().rotation());
    else
        world().log().error("TPSPositionChange on \"" + object().path() +
                            "\" has no place to put the farmer");
    if (needLookAt == NeedLookAt::Yes) {
        PlayerSpanwer* spawner = hud != nullptr ? hud->playerSpanwer.get() : nullptr;
        engine::LookAtTarget* look = spawner != nullptr ? spawner->targetLookAt.get() : nullptr;
        engine::Object* target = lookAtTarget.get();
        // The look-at is switched on only when there is something to look at; resetPlayer()
        // switches it off again.
        if (look != nullptr && target != nullptr) {
            look->setEnabled(true);
            look->setTarget(target);
        } else {
            world().log().error("TPSPositionChange on \"" + object().path() +
                                "\": no look-at on the farmer, or nothing to look at");
        }
    }
    if (needPopup == NeedPopup::Yes) {
        worldhud::ShowInfo(TaskInfoText);
        invoke<&TPSPositionChange::HidePopup>(2.0f);
    }
    invoke<&TPSPositionChange::InvokeDelayEvent>(delayEventTime);
    // Three times the delay puts the reset well after the event: a delayEventTime of 2 raises
    // delayEvent at 2 s and resets at 6 s, leaving 4 s for what the event starts. The popup's 2 s
    // don't depend on it.
    invoke<&TPSPositionChange::resetPlayer>(3.0f * delayEventTime);
}

void TPSPositionChange::HidePopup() {
    worldhud::HideInfo();
}

void TPSPositionChange::InvokeDelayEvent() {
    delayEvent.raise();
}

void TPSPositionChange::resetPlayer() {
    // HUD, spawner and player are looked up afresh, since they may have changed or gone since the
    // trigger was entered. Each step checks its own part, so one that is missing doesn't hold up
    // the others.
    HudMenuManager* hud = Hud();
    PlayerSpanwer* spawner = hud != nullptr ? hud->playerSpanwer.get() : nullptr;
    if (engine::LookAtTarget* look = spawner != nullptr ? spawner->targetLookAt.get() : nullptr)
        look->setEnabled(false);
    engine::Object* player = spawner != nullptr ? spawner->currentPlayer.get() : nullptr;
    // The move comes before the dimmer is hidden and the controls return, so the player has
    // control again only at the final place.
    if (engine::Object* to = lastPostion.get(); player != nullptr && to != nullptr)
        player->transform().setPositionAndRotation(to->transform().position(), to->transform().rotation());
    if (hud != nullptr) {
        if (GameplayMenuManager* gameplay = hud->gameplayMenu.get())
            worldhud::SetShown(gameplay->dimmer, false);
        hud->ShowThirdPersonControl(true);
        if (auto* source = hud->getComponent<engine::AudioSource>())
            source->stop();
    }
    worldhud::SetShown(particle, false);
}
