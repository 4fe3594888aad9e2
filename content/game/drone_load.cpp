/*
 * Turns a task type into the name of a child object, shows the child of that name and hides its
 * siblings.
 */
#include "content/game/drone_load.h"

#include "platform/core/object.h"
#include "platform/core/transform.h"

std::string_view DroneLoad::lookOf(TaskType type) {
    switch (type) {
    case TaskType::Seeding:
        return kSeed;
    case TaskType::Tree:
        return kSapling;
    case TaskType::Watermelon:
        return kMelon;
    default:
        return {};
    }
}

void DroneLoad::Show(TaskType type) {
    const std::string_view look = lookOf(type);
    // Going on with an empty look would match no named child and hide them all.
    if (look.empty())
        return;
    engine::Transform& t = transform();
    for (int i = 0; i < t.childCount(); ++i) {
        engine::Object& o = t.child(i).object();
        o.setActive(o.name() == look);
    }
}

// Read from the children's own active flags rather than from a stored choice; the first active
// child in order is the answer.
std::string_view DroneLoad::Shown() const {
    const engine::Transform& t = object().transform();
    for (int i = 0; i < t.childCount(); ++i) {
        const engine::Object& o = t.child(i).object();
        if (o.activeSelf())
            return o.name();
    }
    return {};
}
