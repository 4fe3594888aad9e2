#include "platform/kits/vehicle/vehicle_dashboard.h"

#include "platform/core/world.h"
#include "platform/kits/vehicle/car_controller.h"

namespace engine {

void VehicleDashboard::setCar(CarController* car) {
    m_car = Ref<CarController>(car);
    m_carSet = car != nullptr;
}

CarController* VehicleDashboard::car() const {
    return m_car.get();
}

void VehicleDashboard::awake() {}
void VehicleDashboard::lateUpdate() {}

} // namespace engine
