/*
 * Holds a vehicle at the unloading point, runs the pouring and lets the vehicle go again. Entry
 * starts two things that run side by side: the pipe's tween, whose end calls PipeInPlace() to show
 * the stream, and a timer that calls UnloadCropComplete(). soundPending links the two, so that the
 * pouring sound plays either at once or when the stream appears. playerVehicle carries the vehicle
 * from the entry to the release.
 */
#include "world/unload_crops_to_truck.h"

#include <string>

#include "level/hud_menu_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/world.h"
#include "platform/kits/vehicle/car_controller.h"
#include "platform/kits/vehicle/trailer.h"
#include "platform/kits/vehicle/vehicle_buttons.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/tween/tween_animation.h"
#include "world/world_hud.h"

namespace {

engine::VehicleButtons* Buttons() {
    HudMenuManager* hud = worldhud::Hud();
    return hud != nullptr ? hud->vehicleButtons.get() : nullptr;
}

} // namespace

// Subscribed once here, so that each later play() of the tween ends in PipeInPlace() without
// adding another listener.
void UnloadCropsToTruck::awake() {
    if (engine::TweenAnimation* pipe = harvesterPipe.get())
        pipe->onComplete.add(*this, &UnloadCropsToTruck::PipeInPlace);
}

void UnloadCropsToTruck::onTriggerEnter(engine::Collider& other) {
    engine::Object& body = worldhud::BodyOf(other);
    auto* vehicle = body.getComponent<engine::CarController>();
    if (vehicle == nullptr)
        return;
    // Kept as a reference and looked up again at the release, because the vehicle may be gone by
    // then.
    playerVehicle = engine::Ref<engine::Object>(&body);
    vehicle->stopEngine();
    if (auto* rb = body.getComponent<engine::Rigidbody>())
        rb->setConstraints(engine::RigidbodyConstraints::FreezeAll);
    if (engine::VehicleButtons* buttons = Buttons())
        buttons->disableAll();
    if (engine::TweenAnimation* pipe = harvesterPipe.get())
        pipe->play();
    ShowWaitPopup();
}

namespace {

// The stream's source when it can sound now (the stream is hidden between unloadings).
engine::AudioSource* StreamSource(engine::Object* stream) {
    // A source on a hidden or disabled object gives null here, just as a missing one does.
    auto* source = stream != nullptr ? stream->getComponent<engine::AudioSource>() : nullptr;
    return source != nullptr && source->isActiveAndEnabled() ? source : nullptr;
}

} // namespace

void UnloadCropsToTruck::ShowWaitPopup() {
    worldhud::ShowInfo(std::string(kWaitText));
    // Assumed to be waiting first, then cleared if the sound could start straight away.
    soundPending = true;
    if (engine::AudioSource* source = StreamSource(cropParticle.get()); source != nullptr && wheatDropSound) {
        source->playOneShot(wheatDropSound);
        soundPending = false;
    }
    // Counts from the popup and not from the pipe's arrival: if the tween takes 2 s, the stream
    // shows for 3 s.
    invoke<&UnloadCropsToTruck::UnloadCropComplete>(kPourSeconds);
}

void UnloadCropsToTruck::UnloadCropComplete() {
    // A sound still waiting for the pipe is dropped together with this unloading.
    soundPending = false;
    if (engine::Object* stream = cropParticle.get()) {
        if (auto* source = stream->getComponent<engine::AudioSource>())
            source->setEnabled(false);
        stream->setActive(false);
    }
    // Each lookup passes null on to the next, so a lost vehicle, a missing trailer and a trailer
    // without a load all end in the same log entry.
    engine::Object* body = playerVehicle.get();
    auto* vehicle = body != nullptr ? body->getComponent<engine::CarController>() : nullptr;
    engine::Trailer* trailer = vehicle != nullptr ? vehicle->trailer() : nullptr;
    if (engine::Object* load = trailer != nullptr ? trailer->CropObject.get() : nullptr)
        load->setActive(true);
    else
        // The vehicle is released all the same: holding it for a load it cannot carry would
        // leave the player stuck.
        world().log().error("UnloadCropsToTruck on \"" + object().path() + "\": the vehicle \"" +
                            (body != nullptr ? body->path() : std::string("(gone)")) +
                            "\" has no trailer with a load to show");
    // The popup is still up from ShowWaitPopup(), so only its text changes.
    worldhud::SetInfoText(std::string(kDoneText));
    if (engine::VehicleButtons* buttons = Buttons())
        buttons->enableAll();
    if (body != nullptr)
        if (auto* rb = body->getComponent<engine::Rigidbody>())
            rb->setConstraints(engine::RigidbodyConstraints::None);
    if (vehicle != nullptr)
        vehicle->startEngine();
    // With the 5 s of pouring before it, the popup goes about 7 s after it appeared.
    invoke<&UnloadCropsToTruck::HideWaitPopup>(2.0f);
}

void UnloadCropsToTruck::HideWaitPopup() {
    worldhud::HideInfo();
}

void UnloadCropsToTruck::PipeInPlace() {
    engine::Object* stream = cropParticle.get();
    if (stream == nullptr)
        return;
    // The stream has to be active and its source enabled before StreamSource() is asked below, or
    // it would return null and the sound would be lost.
    stream->setActive(true);
    if (auto* source = stream->getComponent<engine::AudioSource>())
        source->setEnabled(true);
    // A stream hidden when the vehicle came in sounds now that it pours.
    if (engine::AudioSource* source = StreamSource(stream);
        soundPending && source != nullptr && wheatDropSound)
        source->playOneShot(wheatDropSound);
    soundPending = false;
}
