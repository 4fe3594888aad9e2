/*
 * Answers the drone's collisions, with first and continuing contacts both going through Contact().
 * Touching the height limit swaps the joystick for a caution, which Controls() reverses two
 * seconds later. Other contacts create a spark effect at the first contact point, and
 * SparksCleaner() removes it after a second.
 */
#include "world/drone_collision.h"

#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "world/parts/third_person_control.h"
#include "world/world_hud.h"

void DroneCollision::awake() {
    if (sparks.empty())
        world().log().info("DroneCollision on \"" + object().path() + "\": the sparks effect is missing");
}

void DroneCollision::onCollisionEnter(const engine::Collision& collision) {
    Contact(collision);
}

void DroneCollision::onCollisionStay(const engine::Collision& collision) {
    Contact(collision);
}

engine::Quat DroneCollision::SparkRotation(engine::Vec3 normal) {
    // For a normal pointing straight up the first factor turns nothing, which leaves just the -90
    // degree turn about the right axis.
    return engine::quatFromTo(engine::axis::up, normal) * engine::quatAngleAxis(-90.0f, engine::axis::right);
}

void DroneCollision::Contact(const engine::Collision& collision) {
    // The tag may sit on the colliding object or on the object that carries the collider, so
    // either one counts.
    if (collision.object != nullptr && collision.collider != nullptr &&
        (collision.object->compareTag(kHeightTag) || collision.collider->object().compareTag(kHeightTag))) {
        world().log().info("Drone Height Limit");
        if (ThirdPersonControl* controls = worldhud::Controls()) {
            worldhud::SetShown(controls->caution, true);
            worldhud::SetShown(controls->droneJoystickToggle, false);
        }
        invoke<&DroneCollision::Controls>(2.0f);
        return;
    }
    // front() below needs at least one contact point.
    if (collision.contacts.empty())
        return;
    const engine::ContactPoint& contact = collision.contacts.front();
    if (sparks.empty()) {
        world().log().error("DroneCollision on \"" + object().path() + "\": no spark effect is assigned");
        return;
    }
    engine::Object& spark = sparks.instantiate(world(), contact.point, SparkRotation(contact.normal));
    const engine::Vec3 scale = transform().localScale() * 2.0f;
    spark.transform().setLocalScale(scale);
    for (engine::Transform* child : spark.transform().children())
        child->setLocalScale(scale);
    startRoutine(SparksCleaner(engine::Ref<engine::Object>(&spark)));
}

void DroneCollision::Controls() {
    // Looked up again, since the controls may have gone during the delay.
    if (ThirdPersonControl* controls = worldhud::Controls()) {
        worldhud::SetShown(controls->droneJoystickToggle, true);
        worldhud::SetShown(controls->joystickToggle, true);
        worldhud::SetShown(controls->caution, false);
    }
}

engine::Routine DroneCollision::SparksCleaner(engine::Ref<engine::Object> _spark) {
    co_await engine::waitForSeconds(1.0f);
    // The routine holds a Ref, so a spark already removed within that second is simply skipped.
    if (engine::Object* spark = _spark.get())
        world().destroy(*spark);
}
