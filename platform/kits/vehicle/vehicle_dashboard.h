#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace engine {

class CarController;

/// Dashboard of the vehicle control set: the speed as a number ("Speed" child text) and on a
/// dial ("Needle" child, turned from startAngle at 0 to endAngle at dialMaxSpeed), the gear
/// ("Gear" text: "D", "R" or "N") and the engine ("Engine" text: "ON" or "OFF"). Shows the
/// vehicle its driving buttons drive, else the first CarController found, unless set.
class VehicleDashboard : public Component {
public:
    Ref<Object> speedText;
    Ref<Object> needle;
    Ref<Object> gearText;
    Ref<Object> engineText;
    float dialMaxSpeed = 60.0f; ///< km/h at the end of the dial
    float startAngle = 120.0f;  ///< degrees of the needle at 0
    float endAngle = -120.0f;   ///< degrees of the needle at dialMaxSpeed

    void setCar(CarController* car);
    CarController* car() const;

    /// As shown: whole km/h, never negative.
    int shownSpeed() const { return m_speed; }
    const std::string& gear() const { return m_gear; }

    void awake() override;
    void lateUpdate() override;

private:
    Ref<CarController> m_car;
    bool m_carSet = false;
    int m_speed = 0;
    std::string m_gear = "N";
    double m_nextSearch = 0.0;
};

} // namespace engine
