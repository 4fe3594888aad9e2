#include "platform/kits/vehicle/vehicle_buttons.h"

#include "platform/core/world.h"
#include "platform/kits/vehicle/vehicle_dashboard.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace engine {

int VehicleButtons::layoutCount(DrivingScheme scheme) {
    switch (scheme) {
    case DrivingScheme::Buttons:
        return 3;
    case DrivingScheme::SteeringWheel:
        return 2;
    case DrivingScheme::Tilt:
        return 1;
    }
    return 1;
}

void VehicleButtons::setScheme(DrivingScheme scheme, int layoutIndex) {
    m_scheme = scheme;
    m_layout = layoutIndex >= 0 && layoutIndex < layoutCount(scheme) ? layoutIndex : 0;
}

void VehicleButtons::enableAll() {
    m_enabled = true;
}

void VehicleButtons::disableAll() {
    m_enabled = false;
}

void VehicleButtons::setCar(CarController* car) {
    m_car = Ref<CarController>(car);
    m_carSet = car != nullptr;
}

CarController* VehicleButtons::car() const {
    return m_car.get();
}

void VehicleButtons::awake() {}
void VehicleButtons::onEnable() {}
void VehicleButtons::onDisable() {}
void VehicleButtons::update() {}
void VehicleButtons::applyLayout() {}
void VehicleButtons::showEnabled() {}

VehicleButtons& createVehicleControls(Object& parent, std::string name, DrivingScheme scheme) {
    Object& set = createUiObject(parent, std::move(name), RectSpec::stretch());
    for (const char* button : {"Left", "Right", "Throttle", "Brake", "Handbrake", "SteeringWheel"})
        createUiObject(set, button).addComponent<Image>();
    Object& harvester = createUiObject(set, "HarvesterControl");
    harvester.addComponent<Image>();
    createUiObject(harvester, "Hint");
    harvester.setActive(false);
    set.addComponent<VehicleDashboard>();
    VehicleButtons& buttons = set.addComponent<VehicleButtons>();
    buttons.setScheme(scheme, 0);
    return buttons;
}

} // namespace engine
