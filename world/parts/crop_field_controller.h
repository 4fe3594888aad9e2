#pragma once
#include "platform/core/component.h"
#include "platform/core/ref.h"

// On the harvester: switches its cutter (a trigger volume with a turning tween) on and off
// for the HUD's cutter button. The cutter is live exactly while it is switched on, so it
// starts switched off.
class CropFieldController : public engine::Component {
public:
    /// Carries the cutter's trigger collider and its tween animation.
    engine::Ref<engine::Object> harvesterCutter;

    void awake() override;

    /// True enables the cutter's collider and plays its animation; false disables the
    /// collider and pauses the animation.
    void HarvesterCutterOn(bool harvesterState);
    /// The cutter's collider is enabled.
    bool CutterLive() const;
};
