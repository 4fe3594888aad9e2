/*
 * Chooses the vehicle to show and writes its speed, gear and engine state to the dashboard's texts
 * and needle. awake fills in the child references that are still unset; lateUpdate then settles on
 * a car, reads it and passes the values on through show. The choice is kept in m_car, and m_carSet
 * keeps the automatic search from replacing a car that was set.
 */
#include "platform/kits/vehicle/vehicle_dashboard.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"
#include "platform/kits/vehicle/car_controller.h"
#include "platform/kits/vehicle/vehicle_buttons.h"
#include "platform/ui/text.h"

namespace engine {

namespace {

Object* findDescendant(Object& root, std::string_view name) {
    for (Transform* child : root.transform().children()) {
        if (child->object().name() == name)
            return &child->object();
        if (Object* found = findDescendant(child->object(), name))
            return found;
    }
    return nullptr;
}

void show(const Ref<Object>& target, const std::string& text) {
    if (Object* o = target.get())
        if (Text* t = o->getComponent<Text>(); t != nullptr && t->text() != text)
            t->setText(text);
}

} // namespace

// Null clears m_carSet too, so lateUpdate goes back to choosing a car by itself.
void VehicleDashboard::setCar(CarController* car) {
    m_car = Ref<CarController>(car);
    m_carSet = car != nullptr;
}

CarController* VehicleDashboard::car() const {
    return m_car.get();
}

void VehicleDashboard::awake() {
    auto find = [&](Ref<Object>& ref, const char* name) {
        if (!ref)
            if (Object* o = findDescendant(object(), name))
                ref = Ref<Object>(o);
    };
    find(speedText, "Speed");
    find(needle, "Needle");
    find(gearText, "Gear");
    find(engineText, "Engine");
}

void VehicleDashboard::lateUpdate() {
    if (!m_carSet && !m_car) {
        if (const VehicleButtons* b = getComponent<VehicleButtons>(); b != nullptr && b->car() != nullptr)
            m_car = Ref<CarController>(b->car());
        else if (world().time().unscaledTime() >= m_nextSearch) {
            // The world is searched at most once a second, on unscaled time.
            m_nextSearch = world().time().unscaledTime() + 1.0;
            if (CarController* found = world().findObjectOfType<CarController>())
                m_car = Ref<CarController>(found);
        }
    }
    const CarController* c = m_car.get();
    // Without a car the last values stay on show.
    if (c == nullptr)
        return;
    const float v = c->speedKmh();
    m_speed = static_cast<int>(std::lround(std::fabs(v)));
    // The 0.5 km/h margin ignores a slight roll backwards: with no throttle, -0.3 still gives "D"
    // and -2 gives "R".
    if (!c->engineRunning())
        m_gear = "N";
    else
        m_gear = v < -0.5f || c->appliedInput().throttle < 0.0f ? "R" : "D";
    show(speedText, std::to_string(m_speed));
    show(gearText, m_gear);
    show(engineText, c->engineRunning() ? "ON" : "OFF");
    if (Object* n = needle.get()) {
        // 30 of 60 km/h gives t = 0.5, which is 0 degrees between 120 and -120; higher speeds stop
        // at the dial's end.
        const float t = dialMaxSpeed > 0.0f ? std::clamp(std::fabs(v) / dialMaxSpeed, 0.0f, 1.0f) : 0.0f;
        n->transform().setLocalEulerAngles({0.0f, 0.0f, lerp(startAngle, endAngle, t)});
    }
}

} // namespace engine
