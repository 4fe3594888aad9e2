#include "platform/kits/vehicle/chase_camera.h"

#include "platform/core/world.h"
#include "platform/kits/vehicle/car_controller.h"

namespace engine {

void ChaseCamera::setTarget(CarController* car) {
    m_car = Ref<CarController>(car);
    m_carSet = car != nullptr;
    m_placed = false;
}

CarController* ChaseCamera::target() const {
    return m_car.get();
}

void ChaseCamera::snap() {
    m_placed = false;
}

void ChaseCamera::lateUpdate() {}

} // namespace engine
