#include "platform/kits/vehicle/trailer.h"

#include "platform/core/world.h"
#include "platform/kits/vehicle/car_controller.h"
#include "platform/physics/ball_joint.h"
#include "platform/physics/raycast_vehicle.h"

namespace engine {

Trailer::Trailer() = default;
Trailer::~Trailer() = default;

void Trailer::hitch(CarController& vehicle) {
    m_vehicle = Ref<CarController>(&vehicle);
    vehicle.m_trailer = Ref<Trailer>(this);
}

void Trailer::unhitch() {
    if (CarController* v = m_vehicle.get(); v != nullptr && v->m_trailer.get() == this)
        v->m_trailer.reset();
    m_vehicle.reset();
    m_joint.reset();
}

void Trailer::start() {
    if (Object* load = CropObject.get())
        load->setActive(false);
}

void Trailer::onDisable() {}
void Trailer::fixedUpdate() {}
void Trailer::follow(const CarController&) {}

} // namespace engine
