#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

// The objects carried under the drone, shown by index (which index shows what is the scene's
// business: task zones use 1 for their load and 3 while the controls are off, a level with a
// trailer shows 4).
class DroneObjects : public engine::Component {
public:
    /// The drone of the running level; empty once its scene (or the drone) is gone.
    static inline engine::Ref<DroneObjects> instance;

    std::vector<engine::Ref<engine::Object>> objects;

    void awake() override;

    /// Shows objects[index]. An index outside the array (or an empty slot) is skipped with an
    /// error naming the drone.
    void BucketOn(int index);
    /// Hides every object.
    void BucketOff();
    /// objects[index], or null when the array has none there.
    engine::Object* Get(int index) const;
};
