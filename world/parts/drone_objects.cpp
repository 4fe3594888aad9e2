/*
 * Shows and hides the drone's carried objects, and publishes itself through a static reference
 * that the latest awake() overwrites. BucketOn() leaves other objects showing, so exchanging one
 * load for another takes a BucketOff() first.
 */
#include "world/parts/drone_objects.h"

#include <string>

#include "platform/core/world.h"

void DroneObjects::awake() {
    instance = engine::Ref<DroneObjects>(this);
}

engine::Object* DroneObjects::Get(int index) const {
    // With 5 objects, indexes 0 to 4 pass while -1 and 5 give null; the sign is tested before the
    // cast to an unsigned type.
    if (index < 0 || static_cast<std::size_t>(index) >= objects.size())
        return nullptr;
    return objects[static_cast<std::size_t>(index)].get();
}

void DroneObjects::BucketOn(int index) {
    if (engine::Object* o = Get(index)) {
        o->setActive(true);
        return;
    }
    world().log().error("DroneObjects on \"" + object().path() + "\" has no object " + std::to_string(index) +
                        " (it has " + std::to_string(objects.size()) + ")");
}

void DroneObjects::BucketOff() {
    for (const engine::Ref<engine::Object>& ref : objects)
        if (engine::Object* o = ref.get())
            o->setActive(false);
}
