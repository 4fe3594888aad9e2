#pragma once
#include <memory>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {
struct AudioClip;
class TweenAnimation;
} // namespace engine

// The unloading point: a vehicle that drives in is held still while the pipe pours crops into
// its trailer for 5 s; then the trailer shows its load and the vehicle is released.
class UnloadCropsToTruck : public engine::Component {
public:
    static constexpr std::string_view kWaitText = "Wait till trailer filled";
    static constexpr std::string_view kDoneText = "Process Completed";
    static constexpr float kPourSeconds = 5.0f;

    /// The vehicle unloading now (set on entry).
    engine::Ref<engine::Object> playerVehicle;
    /// The pouring pipe's tween; its end shows the stream.
    engine::Ref<engine::TweenAnimation> harvesterPipe;
    /// The pouring stream, with an audio source.
    engine::Ref<engine::Object> cropParticle;
    std::shared_ptr<const engine::AudioClip> wheatDropSound;

    void awake() override;
    void onTriggerEnter(engine::Collider& other) override;

    /// "Wait till trailer filled", the pouring sound, and the end 5 s later. A stream hidden
    /// since the last unloading cannot sound yet: its sound comes when the pipe is in place.
    void ShowWaitPopup();
    /// The trailer shows its load, "Process Completed", the vehicle is released.
    void UnloadCropComplete();
    void HideWaitPopup();
    /// The pipe is in place: the stream shows and sounds again.
    void PipeInPlace();

private:
    bool soundPending = false;
};
